// Label, button and progress-bar peers: each pushes the portable control's
// state into its widget. Signals enter through extern "C" trampolines that
// only forward.
#include "ui/gtk_common/controls.h"

#include <gtk/gtk.h>

#include "ui/gtk_common/fonts.h"
#include "ui/gtk_common/form_peer_base.h"
#include "ui/gtk_common/link.h"
#include "ui/gtk_common/widgets.h"
#include "ui/text.h"

namespace ui::gtk_common {

namespace {

extern "C" void onButtonClicked(GtkButton*, gpointer button) {
  static_cast<Button*>(button)->click();
}

extern "C" gboolean onLabelPressed(GtkWidget*, GdkEventButton* event, gpointer label) {
  // A double click reaches GDK as two plain presses followed by a GDK_2BUTTON_PRESS. The type test
  // drops that third event, so the label is clicked twice, not three times. TRUE is returned for
  // the other mouse buttons too, which keeps every press from going on to the form.
  if (event->button == 1 && event->type == GDK_BUTTON_PRESS) static_cast<Label*>(label)->click();
  return TRUE;
}

GdkCursor* handCursor(GtkWidget* widget) {
  // Made at the first call, on that widget's display, then shared by all later callers and never
  // released, so a caller must not unref it.
  static GdkCursor* cursor = gdk_cursor_new_for_display(gtk_widget_get_display(widget), GDK_HAND2);
  return cursor;
}

extern "C" void setHandOnButton(GtkWidget* widget, gpointer) {
  // The button's event window exists only once the button is realized, so this handler is
  // connected to run after GTK's own "realize" handler.
  gdk_window_set_cursor(gtk_button_get_event_window(GTK_BUTTON(widget)), handCursor(widget));
}

extern "C" void setHandOnEventBox(GtkWidget* widget, gpointer) {
  // A windowless event box shares its parent's window and takes its clicks
  // through an input-only window of its own: the hand goes there, not on
  // the whole form.
  for (GList* it = gdk_window_peek_children(gtk_widget_get_window(widget)); it != nullptr;
       it = it->next) {
    // A GDK window's user data is the widget it belongs to. The parent window may hold children of
    // other widgets as well, and those are passed over.
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(it->data), &owner);
    if (owner == widget) gdk_window_set_cursor(GDK_WINDOW(it->data), handCursor(widget));
  }
}

// The desktop's default face and size: it follows the screen's resolution
// and the desktop's font settings.
bool inThemeFont(const Font& font) {
  // The weight is not asked about: a bold caption without a face or size still counts as the
  // desktop's font and is fitted with it.
  return font.face.empty() && font.pixels <= 0;
}

void alignTopLeft(GtkWidget* label) {
#if GTK_CHECK_VERSION(3, 0, 0)
  gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0F);
#else
  gtk_misc_set_alignment(GTK_MISC(label), 0.0F, 0.0F);
#endif
}

// The peer owns no widgets: the form's container holds them and destroys them with the window. For
// a plain label placed_ and label_ are the same widget; for a clickable one the text goes through
// label_, position and focus through placed_.
class GtkLabelPeer : public LabelPeer {
 public:
  explicit GtkLabelPeer(Label& label)
      : control_(label),
        label_(gtk_label_new(normaliseLineBreaks(label.caption()).c_str())),
        placed_(label_) {
    alignTopLeft(label_);
    if (label.clickable()) {
      placed_ = newClickBox();
      gtk_event_box_set_visible_window(GTK_EVENT_BOX(placed_), FALSE);
      gtk_container_add(GTK_CONTAINER(placed_), label_);
      gtk_widget_add_events(placed_, GDK_BUTTON_PRESS_MASK);
      g_signal_connect(placed_, "button-press-event", G_CALLBACK(onLabelPressed), &label);
      g_signal_connect_after(placed_, "realize", G_CALLBACK(setHandOnEventBox), nullptr);
    }
    // The form's peer must exist before any control's peer is built, since the constructors reach
    // it through the control's owner.
    FormPeerBase& form = FormPeerBase::of(label.owner());
    form.put(label.name(), placed_, label.rect());
    if (inThemeFont(label.font())) form.themeFontFit().addLabel(label_, label.rect());
    // Styles are given before the captions in the desktop's font are
    // fitted, which changes them.
    if (label.font().face.empty()) {
      // The step runs only at the first show, so it keeps copies of the widget pointer and font.
      // Without a designed face the caption is styled but not fitted to its width, even where the
      // font has a size of its own.
      form.beforeFirstShow([widget = label_, font = label.font()] { styleText(widget, font); });
    } else {
      form.beforeFirstShow([widget = label_, font = label.font(),
                            text = normaliseLineBreaks(label.caption()),
                            width = label.rect().width] { styleToFit(widget, font, text, width); });
    }
  }
  void showCaption(const std::string& caption) override {
    gtk_label_set_text(GTK_LABEL(label_), normaliseLineBreaks(caption).c_str());
  }
  void showLink(const std::string& address) override {
    // Only a label that was clickable when its peer was made has a box to take the focus and the
    // keys; for others the address is ignored.
    if (placed_ != label_) makeLink(placed_, control_, address);
  }

 private:
  Label& control_;
  GtkWidget* label_;
  GtkWidget* placed_;  // the label, or the box that takes its clicks
};

class GtkButtonPeer : public ButtonPeer {
 public:
  explicit GtkButtonPeer(Button& button)
      : control_(button), button_(newPushButton(button.caption().c_str(), button.rect())) {
    gtk_widget_set_name(button_, "chronetta-button");
    gtk_widget_set_size_request(button_, button.rect().width, button.rect().height);
    FormPeerBase& form = FormPeerBase::of(button.owner());
    form.beforeFirstShow([text = gtk_bin_get_child(GTK_BIN(button_)), font = button.font()] {
      styleText(text, font);
    });
    gtk_widget_set_sensitive(button_, button.enabled());
    // Nothing disconnects this handler, so the Button must live as long as its widget can emit
    // "clicked".
    g_signal_connect(button_, "clicked", G_CALLBACK(onButtonClicked), &button);
    g_signal_connect_after(button_, "realize", G_CALLBACK(setHandOnButton), nullptr);
    form.put(button.name(), button_, button.rect());
    if (inThemeFont(button.font())) form.themeFontFit().addButton(button_, button.rect());
  }
  void showEnabled(bool enabled) override {
    // Read before the state changes, so that the answer cannot depend on what GTK does with the
    // focus of a disabled button. The keeper only notes what it is told and acts once the handler
    // is over: if a handler disables focused button A and then enables B, a single check moves the
    // focus to B.
    const bool hadFocus = gtk_widget_is_focus(button_);
    gtk_widget_set_sensitive(button_, enabled);
    FocusKeeper& focus = FormPeerBase::of(control_.owner()).focusKeeper();
    if (!enabled && hadFocus) {
      focus.moveOnFrom(control_);
    } else if (enabled) {
      focus.noteEnabled(control_);
    }
  }

 private:
  Button& control_;
  GtkWidget* button_;
};

class GtkProgressBarPeer : public ProgressBarPeer {
 public:
  explicit GtkProgressBarPeer(ProgressBar& bar) : control_(bar), bar_(newStageBar()) {
    showPosition(bar.position(), bar.min(), bar.max());
    FormPeerBase& form = FormPeerBase::of(bar.owner());
    form.put(bar.name(), bar_, bar.rect());
    sizeStageBar(form, bar_, bar.rect());
  }
  void showPosition(int position, int min, int max) override {
    // An empty or reversed range shows as 0, which also avoids dividing by zero. The cast comes
    // before the division to keep the fraction: position 2 in a range of 0 to 8 gives 0.25, where
    // whole numbers would give 0.
    const double fraction = max > min ? static_cast<double>(position - min) / (max - min) : 0.0;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar_), fraction);
    FormPeerBase::of(control_.owner()).stageVoices().barMoved(control_);
  }

 private:
  ProgressBar& control_;
  GtkWidget* bar_;
};

}  // namespace

std::unique_ptr<LabelPeer> makeLabelPeer(Label& label) {
  return std::make_unique<GtkLabelPeer>(label);
}
std::unique_ptr<ButtonPeer> makeButtonPeer(Button& button) {
  return std::make_unique<GtkButtonPeer>(button);
}
std::unique_ptr<ProgressBarPeer> makeProgressBarPeer(ProgressBar& bar) {
  return std::make_unique<GtkProgressBarPeer>(bar);
}

}  // namespace ui::gtk_common
