/*
 * String helpers that turn raw captions, messages and paths into text for display.
 */
#include "ui/text.h"

namespace ui {

std::string normaliseLineBreaks(const std::string& text) {
  if (text.find('\r') == std::string::npos) return text;  // most captions: nothing to do
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += '\n';
    // Only the opposite character completes a pair: "\r\r\n" gives two LFs, one for the first CR
    // and one for the CR LF.
    const char pair = c == '\r' ? '\n' : '\r';
    if (i + 1 < text.size() && text[i + 1] == pair) ++i;
  }
  return out;
}

std::string errorBoxText(std::string message) {
  if (!message.empty() && message.back() != '.') message += '.';
  return message +
         "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

std::string programTitle(const std::string& executablePath) {
  std::string name = executablePath;
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
    name.erase(0, slash + 1);
  // Runs after the directory is gone, so dots in it do not count. "app.v1.bin" becomes "app.v1",
  // and ".hidden" stays whole.
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace ui
