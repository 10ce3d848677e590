#pragma once

// What the windows tell the examiner in the message box, besides the end
// of an interview.
namespace windows {

// At start-up, without the platform marker; the lone CR breaks the line.
inline constexpr const char* kUnsupportedSystem =
    "Ваша ОС не поддерживается!\rНеобходима ОС Astra Linux!";

// A click on the site link with no browser installed.
inline constexpr const char* kNoBrowser = "Установите браузер FireFox или Chromium";

}  // namespace windows
