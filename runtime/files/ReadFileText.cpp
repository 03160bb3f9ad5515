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

// How many of a start's last bytes wait for the rest: a character it
// completes, or a CR that an LF there makes a line end.
std::size_t heldBytes(const Text& text) {
  if (!text.empty() && text.back() == '\r') return 1;
  return cutCharacterBytes(text);
}

}  // namespace

// Devices are not read whole: the keyboard and the serial port have no end.
Result<FileTextStart> readFileTextStart(const Text& name, std::size_t bytes) {
  if (host::deviceNamed(name) != host::Device::none) return Status::failure(host::notRegularFile);
  Result<host::WholeTextReader> reader = host::WholeTextReader::open(host::hostPath(name));
  if (!reader.ok()) return reader.status();
  FileOrigin origin{reader->file(), 0, std::nullopt};
  Text text;
  if (Status read = reader->readStart(text, readTextRoom, bytes); !read.ok()) return read;
  // As far as the start tells; the rest may change it.
  origin.lineEnds = reader->lineEnds();
  if (!reader->finished()) {
    Text held = text.substr(text.size() - heldBytes(text));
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
  origin.lineEnds = reader_->lineEnds();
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
