// The maker's prose of the information pages, each text at the place it is drawn.
#include "info/info_text.h"

namespace qvr {
namespace {

using enum Ink;

// Each entry holds its column, row, ink and text, and DrawTexts draws them in this order. "BBS."
// covers columns 2-5, which leaves column 6 blank before the kPlain text at column 7. The kAccent
// stars at columns 6 and 75 bracket the four kHigh lines on rows 15-18, which start at column 9.
constexpr PageText kProductPage[] = {
    {2, 2, kHigh, "QVR HST Communications System v3.00"},
    {48, 2, kNormal, "Release of March 14, 1995"},
    {2, 3, kTitle, "Copyright (C) 1993-1995 Basalt Ridge Software.  All Rights Reserved."},
    {2, 5, kPlain, "Dedicated to the sysops who keep the lines open long after midnight."},
    {2, 7, kNormal, "QVR HST is shareware: you may try it free of charge for 30 days to see"},
    {2, 8, kNormal, "whether it suits your needs.  If you keep using it after that time, you"},
    {2, 9, kNormal, "must register your copy with Basalt Ridge Software.  Registration brings"},
    {2, 10, kNormal, "you the current release without reminder screens, and support by mail and"},
    {2, 11, kNormal, "BBS."},
    {7, 11, kPlain, "(See \"QVR HST price schedule\" in this menu for the registration fees.)"},
    {2, 13, kTitle, "As a registered user of QVR HST you also receive:"},
    {9, 15, kHigh, "The next release of QVR HST on diskette, by first-class mail"},
    {9, 16, kHigh, "Technical support by letter, CompuServe mail and on our BBS"},
    {9, 17, kHigh, "A download account with full access on the Basalt Ridge BBS"},
    {9, 18, kHigh, "Notice of every new release and of the QVR Utilities package"},
    {6, 15, kAccent, "*"}, {75, 15, kAccent, "*"},
    {6, 16, kAccent, "*"}, {75, 16, kAccent, "*"},
    {6, 17, kAccent, "*"}, {75, 17, kAccent, "*"},
    {6, 18, kAccent, "*"}, {75, 18, kAccent, "*"},
    {2, 20, kTitle, "Please pass unchanged copies of QVR HST on to your friends, user groups"},
    {2, 21, kTitle, "and bulletin boards.  The more people try it, the better it will become."},
    {2, 23, kNormal, "If you use QVR HST, please register it: your support keeps it growing."},
};

// Drawn once, on row 2, before licence screen 1. ShowLicencePages then narrows the window to rows
// 4-24, so clears between screens 1-4 keep this title, and only the widened clear before screen 5
// wipes it.
constexpr PageText kLicenceTitle = {2, 2, kTitle, "QVR HST Software License Agreement"};

// Screens 1-4 use rows 4-23 from column 3; the prompt takes row 24. Blank rows separate the
// clauses. This screen fills rows 4-22.
constexpr PageText kLicence1[] = {
    {3, 4, kPlain, "This agreement covers the program QVR HST, the transfer driver QVRfer,"},
    {3, 5, kPlain, "the installer QVRINST, the converter QVRCONV and all files and printed"},
    {3, 6, kPlain, "matter that come with them (together \"the software\").  By installing or"},
    {3, 7, kPlain, "using the software you accept the terms below."},
    {3, 9, kPlain, "OWNERSHIP.  The software is owned by Basalt Ridge Software and protected"},
    {3, 10, kPlain, "by the copyright laws of the United States and by international treaties."},
    {3, 11, kPlain, "You do not buy the software; you obtain a license to use it under these"},
    {3, 12, kPlain, "terms.  Basalt Ridge Software keeps every right that this agreement does"},
    {3, 13, kPlain, "not expressly give to you.  QVR, QVR HST and QVRfer are trademarks of"},
    {3, 14, kPlain, "Basalt Ridge Software."},
    {3, 16, kPlain, "EVALUATION.  You may use an unregistered copy of the software for a trial"},
    {3, 17, kPlain, "period of 30 days to decide whether it meets your needs.  After 30 days"},
    {3, 18, kPlain, "you must either register the software or stop using it and remove it from"},
    {3, 19, kPlain, "your computers.  The reminder screens of an unregistered copy are part of"},
    {3, 20, kPlain, "the trial and may not be removed, bypassed or hidden."},
    {3, 21, kPlain, "REGISTERED USE.  A registered copy may be used by one person on one"},
    {3, 22, kPlain, "computer at a time, or as a site license allows (see the price schedule)."},
};

// This screen ends at row 21. Rows 22 and 23 stay blank after the clear that follows screen 1,
// which the tests check on row 22.
constexpr PageText kLicence2[] = {
    {3, 4, kPlain, "A registered user may keep the software on a home computer and on a work"},
    {3, 5, kPlain, "computer, so long as the two copies are never in use at the same time."},
    {3, 6, kPlain, "Registration codes are personal: you may not publish them, share them or"},
    {3, 7, kPlain, "give them to anyone who has not registered the software."},
    {3, 9, kPlain, "COPIES.  You may make copies of the software for backup and archive use."},
    {3, 10, kPlain, "Each copy must carry the copyright notice and this agreement unchanged."},
    {3, 11, kPlain, "You may not copy the printed manual that comes with a registered copy."},
    {3, 13, kPlain, "CHANGES.  You may not change, translate, disassemble or decompile the"},
    {3, 14, kPlain, "software, nor make works based on it, except as the law expressly allows."},
    {3, 16, kPlain, "RENTAL.  You may not rent, lease or lend the software.  You may hand a"},
    {3, 17, kPlain, "registered copy on to another person only with all of its copies, and"},
    {3, 18, kPlain, "only if that person accepts this agreement; your license then ends."},
    {3, 20, kPlain, "SETTINGS.  The installer stores your settings inside QVRHST.EXE and"},
    {3, 21, kPlain, "QVRFER.COM; copies changed in this way fall under this agreement too."},
};

// Continuation lines start with three spaces, so they line up with the text after "1. " and the
// other numbers.
constexpr PageText kLicence3[] = {
    {3, 4, kPlain, "DISTRIBUTION.  You may give unregistered copies of QVR HST to others and"},
    {3, 5, kPlain, "place them on bulletin boards and online services, on these conditions:"},
    {3, 7, kPlain, "1. The archive is passed on complete and unchanged, with every file as"},
    {3, 8, kPlain, "   Basalt Ridge Software released it, this agreement included."},
    {3, 10, kPlain, "2. No fee is charged for the software itself.  A fee of no more than $5"},
    {3, 11, kPlain, "   may be charged to cover diskettes, copying and postage."},
    {3, 13, kPlain, "3. Disk vendors and shareware libraries tell their customers that the"},
    {3, 14, kPlain, "   software is shareware and that its continued use requires registration"},
    {3, 15, kPlain, "   with Basalt Ridge Software.  It may not be bundled with goods for sale."},
    {3, 17, kPlain, "4. Registered versions, registration codes and the printed manual may not"},
    {3, 18, kPlain, "   be distributed at all.  Basalt Ridge Software may withdraw the right"},
    {3, 19, kPlain, "   to distribute from anyone who does not keep these conditions, and may"},
    {3, 20, kPlain, "   change these conditions for later releases."},
};

// ShowLicencePages puts the prompt for this screen at column 3, the same column as these texts.
constexpr PageText kLicence4[] = {
    {3, 4, kPlain, "DISCLAIMER OF WARRANTY AND LIMITATION OF LIABILITY"},
    {3, 6, kPlain, "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EITHER"},
    {3, 7, kPlain, "EXPRESSED OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE IMPLIED WARRANTIES"},
    {3, 8, kPlain, "OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE.  THE ENTIRE RISK"},
    {3, 9, kPlain, "AS TO THE QUALITY AND PERFORMANCE OF THE SOFTWARE IS WITH YOU.  SHOULD"},
    {3, 10, kPlain, "THE SOFTWARE PROVE DEFECTIVE, YOU ASSUME THE COST OF ALL NECESSARY"},
    {3, 11, kPlain, "SERVICING, REPAIR OR CORRECTION.  SOME STATES DO NOT ALLOW THE EXCLUSION"},
    {3, 12, kPlain, "OF IMPLIED WARRANTIES, SO THE ABOVE EXCLUSION MAY NOT APPLY TO YOU."},
    {3, 14, kPlain, "IN NO EVENT WILL BASALT RIDGE SOFTWARE BE LIABLE TO YOU FOR ANY DAMAGES,"},
    {3, 15, kPlain, "INCLUDING LOST PROFITS, LOST DATA OR OTHER INCIDENTAL OR CONSEQUENTIAL"},
    {3, 16, kPlain, "DAMAGES ARISING OUT OF THE USE OF OR INABILITY TO USE THE SOFTWARE, EVEN"},
    {3, 17, kPlain, "IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGES."},
    {3, 19, kPlain, "This agreement is governed by the laws of the State of Oregon.  If any"},
    {3, 20, kPlain, "part of it is held invalid, the rest remains in force."},
};

// Screen 5 is drawn after the title row has been cleared, so its rows may range from 2 to 23. Its
// text begins at row 8.
constexpr PageText kLicence5[] = {
    {3, 8, kPlain, "Your help makes QVR HST better.  If you find a fault, or have an idea for"},
    {3, 9, kPlain, "a feature you would like to see, please write to us or leave a message on"},
    {3, 10, kPlain, "our BBS.  Every suggestion is read, and many have found their way in."},
    {3, 12, kPlain, "Thank you for trying QVR HST!"},
    {3, 14, kPlain, "Basalt Ridge Software, P.O. Box 1147, Bend, OR 97709-1147  U.S.A."},
    {3, 15, kPlain, "Basalt Ridge BBS: (503) 555-0147 (HST/V.32bis)  and  (503) 555-0148"},
    {3, 16, kPlain, "Voice: (503) 555-0140, weekdays 9 am to 5 pm Pacific time"},
    {3, 17, kPlain, "CompuServe: 76543,210"},
};

// LicenceScreen(n) returns entry n - 1, so n runs from 1 to 5 in the order ShowLicencePages shows
// them.
constexpr std::span<const PageText> kLicenceScreens[] = {kLicence1, kLicence2, kLicence3,
                                                         kLicence4, kLicence5};

// Only the fixed texts of the price page. The priced rows 4-15 and the surcharge on row 17 are
// drawn from kPriceItems and kSurcharge by ShowPriceSchedule, so this table leaves those rows
// free.
constexpr PageText kPriceSchedulePage[] = {
    {5, 2, kHigh, "QVR HST Price Schedule                          (prices in U.S. dollars)"},
    {5, 18, kNormal, kSalesTaxNote},
    {5, 20, kTitle, "Payment by check or money order in U.S. funds drawn on a U.S. bank, or"},
    {5, 21, kTitle, "by company purchase order (net 30 days).  We cannot take credit cards."},
    {5, 23, kNormal, "Order with the printed order form (menu entry d).  Thank you!"},
};

// Position decides the row: the first six items land on rows 4, 6, 8, 10, 12 and 14, and the
// seventh on row 15. A null price is shown as "no charge". Each description must stay within 59
// characters.
constexpr PriceItem kPriceItems[] = {
    {"QVR HST registration, single user", "$59.00"},
    {"QVR HST registration with printed manual", "$79.00"},
    {"QVR HST site license, 2 to 10 computers, each", "$45.00"},
    {"QVR HST site license, 11 or more computers, each", "$35.00"},
    {"Upgrade to QVR HST from a registered QVR 2.x", "$29.00"},
    {"QVR Utilities package for registered users", "$19.00"},
    {"QVR Utilities with a new QVR HST registration", nullptr},
};

// Drawn on row 17, apart from the list, in the same description-and-price layout.
constexpr PriceItem kSurcharge = {"Orders shipped outside the U.S.A. and Canada, add", "$6.00"};

// These texts sit inside the order box (columns 6-75, rows 9-16), from column 8 on rows 10-13. The
// prompt takes row 15.
constexpr PageText kOrderPage[] = {
    {8, 10, kNormal, "Please insure that your printer is setup and ready to go!"},
    {8, 11, kNormal, "Printing the order form takes 2 pages of paper."},
    {8, 13, kHigh, "Thank you for supporting shareware and QVR HST!"},
};

}  // namespace

// The accessors return views of these static tables, which stay valid for as long as the program
// runs.
std::span<const PageText> ProductPage() { return kProductPage; }
const PageText& LicenceTitle() { return kLicenceTitle; }
// screen must be between 1 and 5; the array is indexed from 0.
std::span<const PageText> LicenceScreen(int screen) { return kLicenceScreens[screen - 1]; }
std::span<const PageText> PriceSchedulePage() { return kPriceSchedulePage; }
std::span<const PriceItem> PriceItems() { return kPriceItems; }
const PriceItem& Surcharge() { return kSurcharge; }
std::span<const PageText> OrderPage() { return kOrderPage; }

}  // namespace qvr
