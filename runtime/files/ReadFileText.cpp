#include "runtime/files/FileText.h"

#include <cstdint>

#include "runtime/core/Utf8.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/HostNames.h"

namespace vorn {

namespace {

// How many of the text's last bytes may begin a UTF-8 character that the
// bytes after them complete: a lead byte and the continuation bytes after
// it, fewer than a character takes.
std::size_t cutCharacterBytes(const Text& text) {
  std::size_t end = text.size();
  while (end > 0 && text.size() - end < 3 && isUtf8Continuation(text[end - 1])) --end;
  if (end == 0 || static_cast<std::uint8_t>(text[end - 1]) < 0xC0) return 0;
  return text.size() - (end - 1);
}

}  // namespace

// Devices are not read whole: the keyboard and the serial port have no end.
Result<FileTextStart> readFileTextStart(const Text& name, std::size_t bytes) {
  if (host::deviceNamed(name) != host::Device::none) return Status::failure(host::notRegularFile);
  Result<host::WholeTextReader> reader = host::WholeTextReader::open(host::hostPath(name));
  if (!reader.ok()) return reader.status();
  FileOrigin origin{reader->file(), 0};
  Text text;
  if (Status read = reader->readStart(text, readTextRoom, bytes); !read.ok()) return read;
  if (!reader->finished()) {
    Text held = text.substr(text.size() - cutCharacterBytes(text));
    text.resize(text.size() - held.size());
    return FileTextStart{FileText{std::move(text), origin}, FileRest(std::move(*reader), std::move(held))};
  }
  origin.bytesAfterCtrlZ = reader->bytesAfterCtrlZ();
  return FileTextStart{FileText{std::move(text), origin}, FileRest()};
}

Status FileRest::readOnto(Text& text, FileOrigin& origin) {
  if (!reader_) return {};
  text += held_;
  Status read = reader_->readRest(text);
  origin.bytesAfterCtrlZ = reader_->bytesAfterCtrlZ();
  reader_.reset();
  return read;
}

Result<FileText> readFileText(const Text& name) {
  Result<FileTextStart> start = readFileTextStart(name);
  if (!start.ok()) return start.status();
  if (Status rest = start->rest.readOnto(start->read.text, start->read.origin); !rest.ok()) return rest;
  return std::move(start->read);
}

}  // namespace vorn
