/*
 * Writes and reads the text form of a replay: a magic line, header lines up to "begin", then frame
 * and checkpoint lines, and a closing line with a checksum. The line builders escape free text so
 * that the separators stay unambiguous, and parse relies on that by splitting a line first and
 * unescaping the pieces afterwards. load reads the bytes and hands them to parse, which throws
 * ReplayError on bad input. A body that lacks its closing line is still accepted, but marked
 * incomplete.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/Fnv1a.h"

namespace app {

namespace {

// Keeps empty parts: "a,,b" gives three, and empty text gives one empty part, so the result has at
// least one element. The parts are views into text, which has to outlive them.
std::vector<std::string_view> splitOn(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

template <class T>
std::optional<T> readWhole(std::string_view text) {
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to fill the whole text, so "12x" is refused although from_chars reads 12 from
  // it.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string ReplayFile::escape(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Covers the separators (space, newline, comma, colon, equals), the percent sign itself and
    // bytes outside printable ASCII: "a b" becomes "a%20b". The cast to unsigned char keeps bytes
    // above 0x7f from turning into negative indexes below.
    if (c <= 0x20 || c >= 0x7f || c == '%' || c == ',' || c == ':' || c == '=') {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<std::string> ReplayFile::unescape(std::string_view text) {
  if (text.find('%') == std::string_view::npos) return std::string(text);  // most fields
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    unsigned value = 0;
    // Both digits have to lie inside the text: "%41" just fits, "%4" does not.
    if (i + 2 >= text.size()) return std::nullopt;
    auto [ptr, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    // from_chars stops early at a character that is no hex digit, so "%4g" is refused here.
    if (ec != std::errc() || ptr != text.data() + i + 3) return std::nullopt;
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

std::string ReplayFile::number(float value) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so a
  // frame time survives the trip through the file unchanged. It also ignores the locale.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : "nan";
}

std::optional<float> ReplayFile::readFloat(std::string_view text) { return readWhole<float>(text); }

// Lines are built by appending: g++ 12 warns falsely on short literals joined to strings.
std::string ReplayFile::headerText() const {
  std::string text(kMagic);
  // The line break goes in front of each line, so the first call ends the magic line, and the last
  // line needs its own break after "begin".
  auto line = [&text](std::initializer_list<std::string_view> words) {
    text += '\n';
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i > 0) text += ' ';
      text += words.begin()[i];
    }
  };
  line({"version", escape(version)});
  line({"data", escape(dataHash)});
  line({"seed", std::to_string(seed)});
  line({"cohort", escape(cohort)});
  line({"frame-time", number(frameTime)});
  // Written only when set; parse leaves the field at its default when the line is missing.
  if (addCoins) line({"add-coins", std::to_string(*addCoins)});
  if (!scene.empty()) line({"scene", escape(scene)});
  if (debugKeys) line({"debug", "1"});
  for (const auto& entry : store) {
    // The letter i or s keeps the type, so the number 5 and the text "5" come back as what they
    // were.
    if (const int* i = std::get_if<int>(&entry.value)) line({"store", "i", escape(entry.key), std::to_string(*i)});
    else line({"store", "s", escape(entry.key), escape(std::get<std::string>(entry.value))});
  }
  line({"begin"});
  text += '\n';
  return text;
}

// For example, frame 120 with one event of code p and fields 1 and 2 gives "120 p:1,2". The code
// is written as it is, without escaping.
std::string ReplayFile::frameLine(const ReplayFrame& frame) {
  std::string line = std::to_string(frame.frame);
  for (const ReplayEvent& e : frame.events) {
    line += ' ';
    line += e.code;
    line += ':';
    for (std::size_t i = 0; i < e.fields.size(); ++i) {
      if (i > 0) line += ',';
      line += escape(e.fields[i]);
    }
  }
  line += '\n';
  return line;
}

// The leading "h" lets parse tell a checkpoint from a frame line, which starts with its number.
std::string ReplayFile::checkpointLine(const ReplayCheckpoint& checkpoint) {
  std::string line = "h";
  line += ' ';
  line += std::to_string(checkpoint.second);
  line += ' ';
  line += std::to_string(checkpoint.frame);
  for (const auto& [name, value] : checkpoint.fields) {
    line += ' ';
    line += escape(name);
    line += '=';
    line += escape(value);
  }
  line += '\n';
  return line;
}

// checksum has to cover all the bytes written before this line, header included, because parse
// sums exactly those.
std::string ReplayFile::endLine(std::uint64_t frameCount, std::uint64_t checksum) {
  std::string line = "end";
  line += ' ';
  line += std::to_string(frameCount);
  line += ' ';
  line += Fnv1a::hex(checksum);
  line += '\n';
  return line;
}

ReplayFile ReplayFile::load(const std::filesystem::path& file) {
  // Binary mode keeps line endings as they are on disk; a translated byte would upset the
  // checksum.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReplayError(file.string() + ": cannot open the replay");
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parse(bytes, file.string());
}

ReplayFile ReplayFile::parse(const std::string& bytes, const std::string& name) {
  const std::size_t firstEnd = bytes.find('\n');
  const std::string_view first(bytes.data(), firstEnd == std::string::npos ? bytes.size() : firstEnd);
  if (first != kMagic) {
    constexpr std::string_view format = "tugshot-replay ";
    // A file cut within its first line is told apart from a foreign one: it has no newline and is
    // a beginning of the magic.
    if (firstEnd == std::string::npos && !bytes.empty() && kMagic.starts_with(first))
      throw ReplayError(name + ": truncated inside its header");
    if (first.starts_with(format) && first.size() > format.size())
      throw ReplayError(name + ": a replay of format " + std::string(first.substr(format.size())) +
                        "; this tugshot reads format " + std::string(kMagic.substr(format.size())) + " only");
    throw ReplayError(name + ": not a tugshot replay");
  }
  ReplayFile replay;
  std::size_t lineNumber = 0, at = 0;
  bool inBody = false, ended = false;
  // fail throws and does not return, so the code after each "if (!value) fail" can dereference the
  // value.
  auto fail = [&](const std::string& what) {
    throw ReplayError(name + " line " + std::to_string(lineNumber) + ": " + what + " (the file is corrupt)");
  };
  auto field = [&](std::string_view text) {
    auto value = unescape(text);
    if (!value) fail("a bad escape in '" + std::string(text) + "'");
    return *value;
  };
  while (at < bytes.size()) {
    const std::size_t newline = bytes.find('\n', at);
    ++lineNumber;
    if (newline == std::string::npos) {
      // A run that stopped mid-write leaves a cut line: the body is read up to it.
      if (inBody) break;
      throw ReplayError(name + ": truncated inside its header: line " + std::to_string(lineNumber) + " is cut off");
    }
    const std::string_view line(bytes.data() + at, newline - at);
    const std::size_t lineStart = at;
    // Moved on before the checks below, so the continue statements cannot loop on the same line.
    at = newline + 1;
    if (lineNumber == 1) continue;
    if (ended) fail("text after the closing line");
    const std::vector<std::string_view> words = splitOn(line, ' ');
    const std::string_view key = words[0];
    if (!inBody) {
      if (key == "begin" && words.size() == 1) {
        inBody = true;
      } else if (key == "store" && words.size() == 4 && (words[1] == "i" || words[1] == "s")) {
        if (words[1] == "i") {
          auto value = readWhole<int>(words[3]);
          if (!value) fail("a store value that is not a whole number");
          replay.store.push_back({field(words[2]), *value});
        } else {
          replay.store.push_back({field(words[2]), field(words[3])});
        }
      } else if (words.size() == 2) {
        if (key == "version") replay.version = field(words[1]);
        else if (key == "data") replay.dataHash = field(words[1]);
        else if (key == "cohort") replay.cohort = field(words[1]);
        else if (key == "scene") replay.scene = field(words[1]);
        else if (key == "debug") {
          if (words[1] != "0" && words[1] != "1") fail("a debug line that is neither 0 nor 1");
          replay.debugKeys = words[1] == "1";
        }
        else if (key == "seed") {
          // Read as 32 bits, so a larger number fails here instead of being cut down.
          auto seed = readWhole<std::uint32_t>(words[1]);
          if (!seed) fail("a seed that is not a 32-bit whole number");
          replay.seed = *seed;
        } else if (key == "frame-time") {
          auto dt = readFloat(words[1]);
          // Written as !(x > 0) so that "nan", which readFloat accepts, is refused too.
          if (!dt || !(*dt > 0)) fail("a frame time that is not a number above 0");
          replay.frameTime = *dt;
        } else if (key == "add-coins") {
          replay.addCoins = readWhole<std::uint64_t>(words[1]);
          if (!replay.addCoins) fail("added coins that are not a whole number");
        } else {
          fail("an unknown header line '" + std::string(key) + "'");
        }
      } else {
        fail("an unknown header line '" + std::string(key) + "'");
      }
      continue;
    }
    if (key == "end") {
      if (words.size() != 3) fail("a closing line without its frame count and checksum");
      auto frames = readWhole<std::uint64_t>(words[1]);
      if (!frames) fail("a closing line with a bad frame count");
      Fnv1a sum;
      // Sums from the first byte up to the start of the closing line, leaving that line itself
      // out.
      sum.add(std::string_view(bytes.data(), lineStart));
      if (Fnv1a::hex(sum.value()) != words[2])
        throw ReplayError(name + ": corrupt: its checksum does not match its content");
      replay.frameCount = *frames;
      ended = true;
    } else if (key == "h") {
      if (words.size() < 3) fail("a checkpoint without its second and frame");
      ReplayCheckpoint checkpoint;
      auto second = readWhole<int>(words[1]);
      auto frame = readWhole<std::uint64_t>(words[2]);
      if (!second || !frame) fail("a checkpoint with a bad second or frame");
      checkpoint.second = *second;
      checkpoint.frame = *frame;
      for (std::size_t i = 3; i < words.size(); ++i) {
        // The first '=' is the separator, because escape turns one inside a name or value into
        // %3D.
        const std::size_t eq = words[i].find('=');
        if (eq == std::string_view::npos) fail("a checkpoint field without '='");
        checkpoint.fields.emplace_back(field(words[i].substr(0, eq)), field(words[i].substr(eq + 1)));
      }
      replay.checkpoints.push_back(std::move(checkpoint));
    } else {
      auto frameNumber = readWhole<std::uint64_t>(key);
      if (!frameNumber) fail("a line that is neither a frame, a checkpoint nor the closing line");
      // Frame numbers have to rise strictly, so a repeated number is refused as well; frames
      // without a line leave gaps.
      if (!replay.frames.empty() && *frameNumber <= replay.frames.back().frame) fail("frames out of order");
      ReplayFrame frame;
      frame.frame = *frameNumber;
      for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].size() < 2 || words[i][1] != ':') fail("an event that is not 'code:fields'");
        ReplayEvent event;
        event.code = words[i][0];
        // "p:" means an event without fields. The size test is needed because splitOn would turn
        // the empty rest into one empty field.
        if (words[i].size() > 2)
          for (std::string_view f : splitOn(words[i].substr(2), ',')) event.fields.push_back(field(f));
        frame.events.push_back(std::move(event));
      }
      replay.frames.push_back(std::move(frame));
    }
  }
  if (!inBody) throw ReplayError(name + ": truncated inside its header: it ends before 'begin'");
  // Without a closing line there is no checksum to test and no stated length, so the length is
  // taken from the content: with a last frame line of 118 and a last checkpoint at 120, it is 120.
  if (!ended) {
    replay.complete = false;
    if (!replay.frames.empty()) replay.frameCount = replay.frames.back().frame;
    if (!replay.checkpoints.empty()) replay.frameCount = std::max(replay.frameCount, replay.checkpoints.back().frame);
  }
  return replay;
}

}  // namespace app
