#include "runtime/files/SymbolicFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/core/ProgramStop.h"
#include "runtime/core/Utf8Locale.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/Printer.h"
#include "runtime/host/ReplacedFile.h"
#include "runtime/host/SerialPort.h"
#include "runtime/keyboard/LineInput.h"

namespace vorn {

using host::Device;

// One symbolic file. The four devices own the device state (the printer and
// serial output, the serial input); a file bound to a device name only
// records the binding and uses the device's channel.
struct SymbolicFiles::Channel {
  bool reading = false;
  bool writing = false;
  Device device = Device::none;              // none: a host file
  std::unique_ptr<host::TextReader> reader;  // a host file, or the serial input
  std::unique_ptr<host::TextOutput> output;  // a host file, the printer, the serial output
  Status failure;                            // why the last failed operation failed
};

namespace {

bool isDevice(SymbolicFile file) { return static_cast<int>(file) <= static_cast<int>(SymbolicFile::com1); }

std::size_t indexOf(SymbolicFile file) { return static_cast<std::size_t>(file); }

}  // namespace

SymbolicFiles::SymbolicFiles(Screen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {
  for (auto& c : channels_) c = std::make_unique<Channel>();
  Channel& keys = channel(SymbolicFile::keyboard);
  keys.device = Device::console;
  keys.reading = true;
  Channel& shown = channel(SymbolicFile::screen);
  shown.device = Device::console;
  shown.writing = true;
  Channel& printer = channel(SymbolicFile::printer);
  printer.device = Device::printer;
  printer.writing = true;
  // A print server that keeps a printout waiting still hears the break key.
  auto binding = std::make_unique<host::Printer>([this] { keyboard_.pollNow(); });
  printer_ = binding.get();
  printer.output = std::make_unique<host::TextOutput>(std::move(binding));
  Channel& serial = channel(SymbolicFile::com1);
  serial.device = Device::serial;
  serial.reading = serial.writing = true;
  serial.output = std::make_unique<host::TextOutput>(host::serialOutput());
}

// Without closeAll (a stop the frame did not see through) a file being
// written keeps its old content; what the devices hold still goes out.
SymbolicFiles::~SymbolicFiles() {
  (void)channel(SymbolicFile::printer).output->finish();
  (void)channel(SymbolicFile::com1).output->flush();
}

SymbolicFiles::Channel& SymbolicFiles::channel(SymbolicFile file) { return *channels_[indexOf(file)]; }

const SymbolicFiles::Channel& SymbolicFiles::channel(SymbolicFile file) const {
  return *channels_[indexOf(file)];
}

SymbolicFiles::Channel& SymbolicFiles::target(Channel& c) {
  if (c.device == Device::printer) return channel(SymbolicFile::printer);
  if (c.device == Device::serial) return channel(SymbolicFile::com1);
  return c;
}

Status SymbolicFiles::openSerialInput() {
  Channel& serial = channel(SymbolicFile::com1);
  if (serial.reader) return {};
  Result<std::unique_ptr<host::TextReader>> reader = host::openSerialInput();
  if (!reader.ok()) return reader.status();
  serial.reader = std::move(*reader);
  return {};
}

host::TextReader* SymbolicFiles::readerFor(Channel& c) {
  if (c.device == Device::serial) {
    if (Status opened = openSerialInput(); !opened.ok()) c.failure = opened;
  }
  return target(c).reader.get();
}

// A failure of `c`, kept for lastFailure.
Status SymbolicFiles::failed(Channel& c, Status failure) {
  c.failure = failure;
  return failure;
}

Status SymbolicFiles::openRead(SymbolicFile file, const Text& name) {
  Channel& c = channel(file);
  if (isDevice(file) || c.reading || c.writing) raiseRuntimeError(fileAlreadyOpen);
  Device device = host::deviceNamed(name);
  // A printer gives nothing to read.
  if (device == Device::printer) return failed(c, Status::systemError(EBADF));
  if (device == Device::serial) {
    if (Status opened = openSerialInput(); !opened.ok()) return failed(c, opened);
  }
  if (device == Device::none) {
    Result<std::unique_ptr<host::TextReader>> reader = host::TextReader::openFile(host::hostPath(name));
    if (!reader.ok()) return failed(c, reader.status());
    c.reader = std::move(*reader);
  }
  c.device = device;
  c.reading = true;
  return {};
}

Status SymbolicFiles::openStandardInput(SymbolicFile file) {
  Channel& c = channel(file);
  if (isDevice(file) || c.reading || c.writing) raiseRuntimeError(fileAlreadyOpen);
  Result<std::unique_ptr<host::TextReader>> reader = host::TextReader::openStandardInput();
  if (!reader.ok()) return failed(c, reader.status());
  c.reader = std::move(*reader);
  c.device = Device::none;
  c.reading = true;
  return {};
}

Status SymbolicFiles::openWrite(SymbolicFile file, const Text& name, LineEnds lineEnds) {
  Channel& c = channel(file);
  if (isDevice(file) || c.reading || c.writing) raiseRuntimeError(fileAlreadyOpen);
  Device device = host::deviceNamed(name);
  if (device == Device::none) {
    Result<std::unique_ptr<host::ByteSink>> sink = host::replaceFile(host::hostPath(name));
    if (!sink.ok()) return failed(c, sink.status());
    c.output = std::make_unique<host::TextOutput>(std::move(*sink), lineEnds);
  }
  c.device = device;
  c.writing = true;
  return {};
}

void SymbolicFiles::selectInput(SymbolicFile file) {
  if (!channel(file).reading) raiseRuntimeError(fileNotOpenForInput);
  input_ = file;
  findCurrentStreams();
}

void SymbolicFiles::selectOutput(SymbolicFile file) {
  if (!channel(file).writing) raiseRuntimeError(fileNotOpenForOutput);
  output_ = file;
  findCurrentStreams();
}

void SymbolicFiles::flushFile(SymbolicFile file) {
  Channel& c = target(channel(file));
  if (c.output) (void)c.output->flush();
  if (c.device == Device::console && c.writing) screen_.present();
}

// Held output out and the work completed: a host file committed (or its old
// content kept after a refused write), a print job handed over, the serial
// line flushed.
Status SymbolicFiles::finishChannel(Channel& c) {
  Channel& t = target(c);
  if (!c.writing || !t.output) return {};
  return c.device == Device::serial ? t.output->flush() : t.output->finish();
}

void SymbolicFiles::closeFile(SymbolicFile file) { (void)commitFile(file); }

Status SymbolicFiles::commitFile(SymbolicFile file) {
  Channel& c = channel(file);
  if (isDevice(file)) return deviceStatus(file);
  Status done = finishChannel(c);
  if (!done.ok()) c.failure = done;
  Status lastFailure = std::move(c.failure);
  *channels_[indexOf(file)] = Channel{};
  channel(file).failure = std::move(lastFailure);
  if (input_ == file) input_ = SymbolicFile::keyboard;
  if (output_ == file) output_ = SymbolicFile::screen;
  findCurrentStreams();
  return done;
}

bool SymbolicFiles::endOfAnyFile(SymbolicFile file) {
  Channel& c = channel(file);
  if (!c.reading) return true;  // nothing to read
  if (c.device == Device::console) return false;
  host::TextReader* reader = readerFor(c);
  return !reader || reader->atEnd();
}

// CON reads the keyboard; PRN and LPT1 cannot be read; COM1 exists when the
// serial port opens for reading.
bool SymbolicFiles::fileExists(const Text& name) {
  switch (host::deviceNamed(name)) {
    case Device::console: return true;
    case Device::printer: return false;
    case Device::serial: return openSerialInput().ok();
    case Device::none: return host::TextReader::openFile(host::hostPath(name)).ok();
  }
  return false;
}

bool SymbolicFiles::writeToConsole(std::string_view text) {
  screen_.writeText(text);
  // The echo is the printer's own business: its refusal shows in deviceStatus.
  if (keyboard_.printerEcho()) (void)channel(SymbolicFile::printer).output->write(text);
  return true;
}

bool SymbolicFiles::writeAnyText(std::string_view text) {
  Channel& c = channel(output_);
  if (c.device == Device::console) return writeToConsole(text);
  Channel& t = target(c);
  if (t.output->write(text)) return true;
  c.failure = t.failure = t.output->status();
  return false;
}

bool SymbolicFiles::writeFileBytes(int fd, std::uint64_t offset, std::uint64_t length) {
  Channel& c = channel(output_);
  if (c.device != Device::console) {
    Channel& t = target(c);
    if (t.output->writeFileBytes(fd, offset, length)) return true;
    c.failure = t.failure = t.output->status();
    return false;
  }
  // The screen takes text: the bytes' CR LF pairs become line feeds again.
  std::string block(static_cast<std::size_t>(std::min<std::uint64_t>(length, 64 * 1024)), '\0');
  while (length > 0) {
    ssize_t n = ::pread(fd, block.data(), static_cast<std::size_t>(std::min<std::uint64_t>(length, block.size())),
                        static_cast<off_t>(offset));
    if (n <= 0) return false;
    host::LineEndCounts counted;
    std::size_t kept = host::dropLineEndCarriageReturns(block.data(), static_cast<std::size_t>(n), counted);
    writeToConsole(std::string_view(block.data(), kept));
    offset += static_cast<std::uint64_t>(n);
    length -= static_cast<std::uint64_t>(n);
  }
  return true;
}

void SymbolicFiles::abandonFile(SymbolicFile file) {
  Channel& c = channel(file);
  if (isDevice(file) || !c.writing) return;
  if (c.device == Device::none && c.output) c.output->abandon();
  closeFile(file);
}

std::optional<Text> SymbolicFiles::readLine() {
  LinePiece piece;
  if (!readLinePiece(piece)) return std::nullopt;
  Text line = std::move(piece.text);
  while (!piece.lineEnds && readLinePiece(piece)) line += piece.text;
  return line;
}

bool SymbolicFiles::readLinePiece(LinePiece& piece) {
  LineView view;
  if (!readLineView(view)) return false;
  piece.text.assign(view.text);
  piece.lineEnds = view.lineEnds;
  return true;
}

bool SymbolicFiles::readAnyLineView(LineView& piece) {
  Channel& c = channel(input_);
  if (c.device == Device::console) return readConsoleLineView(piece);
  host::TextReader* reader = readerFor(c);
  if (!reader) return false;
  if (reader->readLineView(piece)) return true;
  if (!reader->status().ok()) c.failure = reader->status();
  return false;
}

// What the programs ask for at the console is a name: it is typed in the set
// names are in.
bool SymbolicFiles::readConsoleLineView(LineView& piece) {
  std::optional<Text> line = readConsoleLine(keyboard_, screen_, nameCharset());
  if (!line) return false;
  consoleLine_ = std::move(*line);
  piece.text = consoleLine_;
  piece.lineEnds = true;
  piece.zero = consoleLine_.find('\0') != Text::npos;
  return true;
}

// A host file's reader and a file's or device's output never change while
// the file is current (it is opened before and closed after): they are found
// again whenever the current input or output changes or a file is closed.
void SymbolicFiles::findCurrentStreams() {
  Channel& in = channel(input_);
  inputReader_ = in.device == Device::none ? in.reader.get() : nullptr;
  Channel& out = channel(output_);
  outputText_ = out.device == Device::console ? nullptr : target(out).output.get();
}

std::optional<char> SymbolicFiles::readChar() {
  Channel& c = channel(input_);
  if (c.device == Device::console) return keyboard_.readChar();
  host::TextReader* reader = readerFor(c);
  if (!reader) return std::nullopt;
  std::optional<char> next = reader->readChar();
  if (!next && !reader->status().ok()) c.failure = reader->status();
  return next;
}

const Status& SymbolicFiles::lastFailure(SymbolicFile file) const { return channel(file).failure; }

Status SymbolicFiles::deviceStatus(SymbolicFile file) {
  Channel& c = channel(file);
  Channel& t = target(c);
  if (!t.output || !c.writing) return {};
  if (t.device == Device::printer) (void)t.output->finish();  // the job is handed over now
  else (void)t.output->flush();
  if (t.output->failed()) c.failure = t.output->status();
  return t.output->status();
}

void SymbolicFiles::namePrintout(const Text& title) { printer_->nameJobs(host::utf8Name(title)); }

void SymbolicFiles::abandonPrintout() { channel(SymbolicFile::printer).output->abandon(); }

void SymbolicFiles::closeAll() {
  for (int f = static_cast<int>(SymbolicFile::infid); f <= symbolicFileCount; ++f)
    closeFile(static_cast<SymbolicFile>(f));
  (void)channel(SymbolicFile::printer).output->finish();
  (void)channel(SymbolicFile::com1).output->flush();
  input_ = SymbolicFile::keyboard;
  output_ = SymbolicFile::screen;
  findCurrentStreams();
}

}  // namespace vorn
