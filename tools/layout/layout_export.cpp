// Writes the two windows' layouts as their description tables build them,
// so that what drives or redraws the windows from outside takes every place,
// caption, font and interval from the one source:
//
//   layout_export --json FILE            both windows, for the Python tests,
//                                        the screenshots and the benchmark
//   layout_export --c-header FORM FILE   one window as a C header of plain
//                                        data, for the benchmark's same-look
//                                        reference
//
// The windows are built on the headless backend, as start-up builds them.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "described.h"
#include "system/services.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/headless/headless_backend.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace {

using layout::Described;

// Each name serves twice: as it stands in the JSON and, upper-cased, as the tail of an enumerator
// in the C header, so "window_frame" ends up as LAYOUT_WINDOW_FRAME. A new color therefore needs
// an entry here and a matching enumerator in the text writeCHeader emits.
constexpr std::pair<ui::Color, const char*> kColorNames[] = {
    {ui::Color::Default, "default"},
    {ui::Color::Black, "black"},
    {ui::Color::Green, "green"},
    {ui::Color::Red, "red"},
    {ui::Color::Blue, "blue"},
    {ui::Color::Silver, "silver"},
    {ui::Color::WindowFrame, "window_frame"},
};

// A color absent from the table comes out as "default" without any error.
std::string colorName(ui::Color color) {
  for (const auto& [known, name] : kColorNames) {
    if (known == color) return name;
  }
  return "default";
}

// Upper-cased, these must also match the LayoutKind enumerators that writeCHeader emits.
const char* kindName(Described::Kind kind) {
  return kind == Described::Label ? "label" : kind == Described::Button ? "button" : "bar";
}

// A string literal that JSON and C read alike: quotes, backslashes and
// control characters escaped; UTF-8 passes as it is.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast matters where char is signed: bytes of a multi-byte UTF-8 character are 0x80 or
        // higher, would compare as negative and so be escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// A stream prints a bool as 1 or 0 unless told otherwise, and JSON wants the words. The C header
// keeps the digits, as its fields are ints.
const char* boolean(bool value) {
  return value ? "true" : "false";
}

// Each list starts with a plain newline as its separator and changes to a comma after its first
// item. That way no comma trails the last item, which JSON forbids, and a form without timers
// still gives a valid empty list.
void writeJson(std::ostream& out, const std::vector<const ui::Form*>& forms) {
  out << "{\"windows\": [";
  const char* windowSeparator = "\n";
  for (const ui::Form* form : forms) {
    out << windowSeparator << " {\"name\": " << quoted(form->name())
        << ", \"caption\": " << quoted(form->caption()) << ", \"width\": " << form->clientWidth()
        << ", \"height\": " << form->clientHeight() << ",\n  \"controls\": [";
    const char* separator = "\n";
    for (const Described& row : layout::described(*form)) {
      const ui::Rect& rect = row.rect();
      const ui::Font& font = row.font();
      // A bar's caption is a bare null, while a label or button with no text gets an empty string,
      // so a reader can tell the two apart.
      out << separator << "   {\"name\": " << quoted(row.name()) << ", \"kind\": \""
          << kindName(row.kind) << "\", \"left\": " << rect.left << ", \"top\": " << rect.top
          << ", \"width\": " << rect.width << ", \"height\": " << rect.height
          << ", \"caption\": " << (row.kind != Described::Bar ? quoted(row.caption) : "null")
          << ", \"face\": " << quoted(font.face) << ", \"pixels\": " << font.pixels
          << ", \"bold\": " << boolean(font.bold) << ", \"color\": \"" << colorName(font.color)
          << "\", \"enabled\": " << boolean(row.enabled) << ", \"tab_order\": " << row.tabOrder
          << ", \"clickable\": " << boolean(row.clickable) << "}";
      separator = ",\n";
    }
    out << "],\n  \"timers\": [";
    separator = "\n";
    for (const auto& timer : form->timers()) {
      out << separator << "   {\"name\": " << quoted(timer->name())
          << ", \"interval\": " << timer->interval()
          << ", \"enabled\": " << boolean(timer->enabled()) << "}";
      separator = ",\n";
    }
    out << "]}";
    windowSeparator = ",\n";
  }
  out << "]}\n";
}

// The header declares its own types and includes nothing, so it can be compiled without the ui
// library.
void writeCHeader(std::ostream& out, const ui::Form& form) {
  out << "/* " << form.name() << " as its description builds it; written by layout_export. */\n"
      << "#pragma once\n\n"
      << "enum LayoutKind { LAYOUT_LABEL, LAYOUT_BUTTON, LAYOUT_BAR };\n"
      << "enum LayoutColor {\n"
      << "  LAYOUT_DEFAULT, LAYOUT_BLACK, LAYOUT_GREEN, LAYOUT_RED, LAYOUT_BLUE, LAYOUT_SILVER,\n"
      << "  LAYOUT_WINDOW_FRAME\n};\n\n"
      << "typedef struct {\n"
      << "  const char* name;\n  enum LayoutKind kind;\n  int left, top, width, height;\n"
      << "  const char* caption; /* NULL for a bar */\n"
      << "  const char* face;    /* \"\": the theme's face and size */\n"
      << "  int pixels;\n  int bold;\n  enum LayoutColor color;\n  int enabled;\n"
      << "  int tabOrder; /* -1: none */\n  int clickable;\n} LayoutControl;\n\n"
      << "static const char kLayoutCaption[] = " << quoted(form.caption()) << ";\n"
      << "enum { kLayoutWidth = " << form.clientWidth()
      << ", kLayoutHeight = " << form.clientHeight() << " };\n\n"
      << "static const LayoutControl kLayoutControls[] = {\n";
  for (const Described& row : layout::described(form)) {
    std::string kind = kindName(row.kind);
    std::string color = colorName(row.font().color);
    // Works on copies, since the names themselves are constants. Only a to z change, so the
    // underscore in "window_frame" survives.
    for (std::string* upper : {&kind, &color}) {
      for (char& c : *upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    const ui::Rect& rect = row.rect();
    // The initializers are positional: their order must follow the fields of LayoutControl above,
    // and a field added to one must be added to the other. A bar's caption is written as 0 rather
    // than NULL because the emitted header includes nothing that defines NULL.
    out << "  {" << quoted(row.name()) << ", LAYOUT_" << kind << ", " << rect.left << ", "
        << rect.top << ", " << rect.width << ", " << rect.height << ", "
        << (row.kind != Described::Bar ? quoted(row.caption) : "0") << ", "
        << quoted(row.font().face) << ", " << row.font().pixels << ", " << row.font().bold
        << ", LAYOUT_" << color << ", " << row.enabled << ", " << row.tabOrder << ", "
        << row.clickable << "},\n";
  }
  out << "};\n";
}

bool writeFile(const std::string& path, const std::string& text) {
  // Binary mode keeps line ends as written on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing first brings out errors still hidden in the buffer, such as a full disk. A failed
  // open shows here too, because the stream stays in its failed state.
  return static_cast<bool>(out.flush());
}

// Returns the exit status for main to pass on: 2 for bad arguments, as against 1 for a failed
// write.
int usage() {
  std::fputs("usage: layout_export --json FILE | --c-header FORM FILE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  ui::headless::HeadlessBackend backend;
  ui::Application application(backend, "/usr/bin/chronetta");
  sys::Services services;
  services.platform.marker = "/";  // any existing path stands for the marker
  const app::InterviewWindows windows(application, services);
  // These pointers borrow from `windows`, which lives until main returns.
  const std::vector<const ui::Form*> forms = {&windows.first(), &windows.second()};

  // The whole text is built in memory before the file is opened, so a wrong argument leaves an
  // existing file untouched.
  std::ostringstream text;
  std::string path;
  if (args.size() == 2 && args[0] == "--json") {
    writeJson(text, forms);
    path = args[1];
  } else if (args.size() == 3 && args[0] == "--c-header") {
    const ui::Form* form = nullptr;
    for (const ui::Form* candidate : forms) {
      // The name must match exactly, case included; with no match the pointer stays null and the
      // usage text is shown.
      if (candidate->name() == args[1]) form = candidate;
    }
    if (form == nullptr) return usage();
    writeCHeader(text, *form);
    path = args[2];
  } else {
    return usage();
  }
  if (!writeFile(path, text.str())) {
    std::fprintf(stderr, "layout_export: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
