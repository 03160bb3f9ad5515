#include "runtime/files/FileText.h"
#include "runtime/host/HostNames.h"

namespace vorn {

// Devices are not read whole: the keyboard and the serial port have no end.
std::optional<FileStart> readFileStart(const Text& name, std::size_t bytes) {
  if (host::deviceNamed(name) != host::Device::none) return std::nullopt;
  Result<host::WholeTextReader> reader = host::WholeTextReader::open(host::hostPath(name));
  if (!reader.ok()) return std::nullopt;
  FileOrigin origin{reader->file(), 0};
  Text text;
  if (!reader->readStart(text, readTextRoom, bytes).ok()) return std::nullopt;
  if (!reader->finished()) return FileStart{FileText{std::move(text), origin}, FileRest(std::move(*reader))};
  origin.bytesAfterCtrlZ = reader->bytesAfterCtrlZ();
  return FileStart{FileText{std::move(text), origin}, FileRest()};
}

bool FileRest::readOnto(Text& text, FileOrigin& origin) {
  if (!reader_) return true;
  bool read = reader_->readRest(text).ok();
  origin.bytesAfterCtrlZ = reader_->bytesAfterCtrlZ();
  reader_.reset();
  return read;
}

std::optional<FileText> readFileText(const Text& name) {
  std::optional<FileStart> start = readFileStart(name);
  if (!start || !start->rest.readOnto(start->read.text, start->read.origin)) return std::nullopt;
  return std::move(start->read);
}

}  // namespace vorn
