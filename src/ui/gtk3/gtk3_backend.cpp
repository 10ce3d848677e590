#include "ui/gtk3/gtk3_backend.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>

#include "ui/glib/timerfd_timer.h"
#include "ui/gtk3/gtk3_access.h"
#include "ui/gtk3/gtk3_controls.h"
#include "ui/gtk3/gtk3_css.h"
#include "ui/gtk3/gtk3_form.h"
#include "ui/session_bus.h"

namespace ui::gtk3 {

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

}  // namespace

bool initialise(int& argc, char**& argv) {
  prepareAccessibilityBridge();
  const bool opened = gtk_init_check(&argc, &argv);
  releaseAccessibilityBridge();
  if (opened) return true;
  std::fprintf(stderr,
               "chronetta: cannot open the display; start it from a desktop session "
               "(or set DISPLAY or WAYLAND_DISPLAY)\n");
  return false;
}

GtkBackend::GtkBackend(std::span<const std::uint32_t> icon) : icon_(icon) {
  // The windows are a fixed left-to-right design: a right-to-left desktop
  // language (Arabic, Hebrew) must neither mirror them nor fill the bars
  // from the right.
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
  if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) XSetIOErrorHandler(onDisplayLost);
  installFormStyle();
}

GtkBackend::~GtkBackend() = default;

std::unique_ptr<FormPeer> GtkBackend::makeForm(Form& form) {
  return std::make_unique<GtkFormPeer>(*this, form);
}
std::unique_ptr<LabelPeer> GtkBackend::makeLabel(Label& label) {
  return makeLabelPeer(label);
}
std::unique_ptr<ButtonPeer> GtkBackend::makeButton(Button& button) {
  return makeButtonPeer(button);
}
std::unique_ptr<ProgressBarPeer> GtkBackend::makeProgressBar(ProgressBar& bar) {
  return makeProgressBarPeer(bar);
}
std::unique_ptr<TimerPeer> GtkBackend::makeTimer(Timer& timer) {
  return glib::makeTimerfdTimer(timer);
}

BoxAnswer GtkBackend::showBox(BoxKind kind, const std::string& title, const std::string& text,
                              const std::string& description) {
  const bool error = kind == BoxKind::Error;
  // "%s" keeps the text plain: no markup, no format directives. The buttons
  // are GTK's own, with its own labels: Cancel before OK.
  GtkWindow* parent = shownWindow();
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
                             error ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s", text.c_str());
  // A box over a window carries that window's icon.
  if (parent != nullptr) icon().attachTo(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  // A screen reader reads an alert out as it opens, as it does GTK+ 2's boxes.
  if (assistiveTechnologyCanAsk()) {
    AtkObject* box = gtk_widget_get_accessible(dialog);
    atk_object_set_role(box, ATK_ROLE_ALERT);
    if (!description.empty()) atk_object_set_description(box, description.c_str());
  }
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response == GTK_RESPONSE_OK ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

void GtkBackend::run() {
  gtk_main();
}

void GtkBackend::quit() {
  if (gtk_main_level() > 0) gtk_main_quit();
}

void GtkBackend::terminate() {
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace ui::gtk3
