#include "ui/gtk_common/backend_base.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>

#include "ui/glib/timerfd_timer.h"
#include "ui/gtk_common/access.h"
#include "ui/gtk_common/controls.h"
#include "ui/gtk_common/x11.h"

namespace ui::gtk_common {

namespace {

// The visible form to keep a box above, if any.
GtkWindow* shownWindow() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* it = toplevels; it != nullptr && found == nullptr; it = it->next) {
    GtkWindow* window = GTK_WINDOW(it->data);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) && !GTK_IS_DIALOG(window)) found = window;
  }
  g_list_free(toplevels);
  return found;
}

// The X server went away (killed, session ended): nothing can be shown any
// more, so say so plainly and end instead of GDK's terse errno message.
extern "C" int onDisplayLost(Display* display) {
  const char* name = g_get_prgname();
  std::fprintf(stderr, "%s: the connection to the display %s was lost; the program ends\n",
               name != nullptr ? name : "chronetta", DisplayString(display));
  std::fflush(nullptr);
  _exit(1);
}

// A modal box with the toolkit's own OK button, and Cancel before it for an
// error. "%s" keeps the text plain: no markup, no format directives.
GtkWidget* newBox(GtkWindow* parent, bool error, const std::string& text) {
  const GtkMessageType type = error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO;
#if GTK_CHECK_VERSION(3, 0, 0)
  // GTK 3's buttons, with its own labels.
  return gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type,
                                error ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s", text.c_str());
#else
  // GTK+ 2's stock buttons.
  GtkWidget* box =
      gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", text.c_str());
  if (error) gtk_dialog_add_button(GTK_DIALOG(box), GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(box), GTK_STOCK_OK, GTK_RESPONSE_OK);
  return box;
#endif
}

}  // namespace

bool initialise(int& argc, char**& argv, bus_check::SetForThisProgram setForThisProgram) {
  checkAccessibilityBus(setForThisProgram);
  if (gtk_init_check(&argc, &argv)) return true;
#if GTK_CHECK_VERSION(3, 0, 0)
  const char* variables = "DISPLAY or WAYLAND_DISPLAY";
#else
  const char* variables = "DISPLAY";
#endif
  std::fprintf(stderr,
               "chronetta: cannot open the display; start it from a desktop session "
               "(or set %s)\n",
               variables);
  return false;
}

BackendBase::BackendBase(std::span<const std::uint32_t> icon) : icon_(icon) {
  // The windows are a fixed left-to-right design: a right-to-left desktop
  // language (Arabic, Hebrew) must neither mirror them nor fill the bars
  // from the right.
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
  if (onX11()) XSetIOErrorHandler(onDisplayLost);
}

BackendBase::~BackendBase() = default;

std::unique_ptr<LabelPeer> BackendBase::makeLabel(Label& label) {
  return makeLabelPeer(label);
}

std::unique_ptr<ButtonPeer> BackendBase::makeButton(Button& button) {
  return makeButtonPeer(button);
}

std::unique_ptr<ProgressBarPeer> BackendBase::makeProgressBar(ProgressBar& bar) {
  return makeProgressBarPeer(bar);
}

std::unique_ptr<TimerPeer> BackendBase::makeTimer(Timer& timer) {
  return glib::makeTimerfdTimer(timer);
}

BoxAnswer BackendBase::showBox(BoxKind kind, const std::string& title, const std::string& text,
                               const std::string& description) {
  GtkWindow* parent = shownWindow();
  GtkWidget* dialog = newBox(parent, kind == BoxKind::Error, text);
  // A box over a window carries that window's icon.
  if (parent != nullptr) icon_.attachTo(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
#if GTK_CHECK_VERSION(3, 0, 0)
  // A screen reader reads an alert out as it opens, as it does GTK+ 2's boxes.
  if (assistiveTechnologyCanAsk())
    atk_object_set_role(gtk_widget_get_accessible(dialog), ATK_ROLE_ALERT);
#endif
  // A box with more to read is named by its text and that: a screen reader
  // speaks an alert's name as it opens, and leaves out a label the name
  // holds already. Its description would not do: Orca 48 leaves that out
  // when the focus comes to the box from nowhere (the window it opens over
  // has just given the focus up), and reads only labels of three words or
  // more, which "Собеседование окончено!" is not.
  if (!description.empty() && assistiveTechnologyCanAsk()) {
    const std::string name = text + '\n' + description;
    atk_object_set_name(gtk_widget_get_accessible(dialog), name.c_str());
  }
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response == GTK_RESPONSE_OK ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

void BackendBase::run() {
  gtk_main();
}

void BackendBase::quit() {
  if (gtk_main_level() > 0) gtk_main_quit();
}

void BackendBase::terminate() {
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace ui::gtk_common
