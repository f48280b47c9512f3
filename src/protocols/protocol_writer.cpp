/*
 * Creates the list file through the emulated DOS and writes each DefaultProtocolList entry as one
 * fixed-size record. Any failed call or short write ends it with a RunError, and no clean-up is
 * attempted.
 */
#include "protocols/protocol_writer.h"

#include "formats/protocol_list.h"
#include "platform/run_error.h"

namespace qvr {

void WriteProtocolList(App& app) {
  const ProtocolList list = DefaultProtocolList();
  Dos& dos = app.machine.dos;
  int handle = 0;
  CheckIo(dos.Create(app.install.InstallDir + "SUPP\\QVRPROTS.LST", handle));
  for (const ProtocolEntry& entry : list) {
    size_t written = 0;
    CheckIo(dos.Write(handle, &entry, kProtocolEntrySize, written));
    // A record written short means the disk is full.
    if (written != kProtocolEntrySize) throw RunError(kDiskWriteError);
  }
  CheckIo(dos.Close(handle));
}

}  // namespace qvr
