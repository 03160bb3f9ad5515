#include "runtime/files/FileText.h"

#include <cstdint>
#include <memory>

#include "runtime/core/Utf8.h"
#include "runtime/host/FileTextSource.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/HostNames.h"

namespace vorn {

namespace {

// How many of a start's last bytes wait for the rest: a character it
// completes, or a CR that an LF there makes a line end.
std::size_t heldBytes(const Text& text) {
  if (!text.empty() && text.back() == '\r') return 1;
  return utf8StartAtEnd(text);
}

}  // namespace

// Devices are not read whole: the keyboard and the serial port have no end.
Result<FileTextStart> readFileTextStart(const Text& name, std::size_t bytes, std::uint64_t wholeUpTo) {
  if (host::deviceNamed(name) != host::Device::none) return Status::failure(host::notRegularFile);
  Result<host::WholeTextReader> reader = host::WholeTextReader::open(host::hostPath(name));
  if (!reader.ok()) return reader.status();
  FileOrigin origin{reader->file(), 0, std::nullopt};
  if (origin.file && static_cast<std::uint64_t>(origin.file->size) > wholeUpTo) {
    // The file as opened and looked at once: the pieces read the very file
    // whose identity later saves are checked against.
    auto source = std::make_unique<host::FileTextSource>(reader->releaseDescriptor(), *origin.file,
                                                         host::FileTextSource::defaultBlockSize);
    return FileTextStart{FileText{Text(), origin}, FileRest(), std::move(source)};
  }
  Text text;
  if (Status read = reader->readStart(text, readTextRoom, bytes); !read.ok()) return read;
  // As far as the start tells; the rest may change it.
  origin.lineEnds = reader->lineEnds();
  if (!reader->finished()) {
    Text held = text.substr(text.size() - heldBytes(text));
    text.resize(text.size() - held.size());
    return FileTextStart{FileText{std::move(text), origin}, FileRest(std::move(*reader), std::move(held)), nullptr};
  }
  origin.bytesAfterCtrlZ = reader->bytesAfterCtrlZ();
  return FileTextStart{FileText{std::move(text), origin}, FileRest(), nullptr};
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
  Result<FileTextStart> start = readFileTextStart(name, startBytes, UINT64_MAX);
  if (!start.ok()) return start.status();
  if (Status rest = start->rest.readOnto(start->read.text, start->read.origin); !rest.ok()) return rest;
  return std::move(start->read);
}

}  // namespace vorn
