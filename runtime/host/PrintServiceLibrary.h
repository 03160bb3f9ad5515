#pragma once
// The print service's client library, loaded the first time a print job is
// opened and not at start: it brings some thirty more shared libraries
// (encryption, name lookup, message bus) that a program which never prints
// would otherwise map and relocate for nothing. The headers still give the
// types and prototypes; the functions come from a table filled once.
#include <cups/cups.h>

namespace vorn::host {

// The client library's functions this program calls.
struct PrintServiceLibrary {
  decltype(&::cupsServer) cupsServer;
  decltype(&::ippPort) ippPort;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::cupsSetPasswordCB2) cupsSetPasswordCB2;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::httpGetFd) httpGetFd;
  decltype(&::httpError) httpError;
  decltype(&::httpClose) httpClose;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsCreateJob) cupsCreateJob;
  decltype(&::cupsStartDocument) cupsStartDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::cupsFinishDocument) cupsFinishDocument;
  decltype(&::cupsCancelJob2) cupsCancelJob2;
};

// The library's functions, loaded at the first call and kept to the end;
// null when the library or one of its functions is missing, and then there
// is no print service.
const PrintServiceLibrary* printServiceLibrary();

}  // namespace vorn::host
