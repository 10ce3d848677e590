#include "ui/gtk3/widgets.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>

#include "ui/gtk_common/form_peer_base.h"
#include "ui/gtk_common/widgets.h"

namespace ui::gtk3 {

namespace {

constexpr double kScale = 100.0;

GtkProgressBar* barOf(AtkValue* value) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(value));
  return widget != nullptr ? GTK_PROGRESS_BAR(widget) : nullptr;
}

double percentOf(AtkValue* value) {
  GtkProgressBar* bar = barOf(value);
  return bar != nullptr ? gtk_progress_bar_get_fraction(bar) * kScale : 0.0;
}

extern "C" void currentValue(AtkValue* value, GValue* out) {
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, percentOf(value));
}

extern "C" void minimumValue(AtkValue*, GValue* out) {
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, 0.0);
}

extern "C" void maximumValue(AtkValue*, GValue* out) {
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, kScale);
}

extern "C" void minimumIncrement(AtkValue*, GValue* out) {
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, 0.0);
}

extern "C" void valueAndText(AtkValue* value, gdouble* current, gchar** text) {
  if (current != nullptr) *current = percentOf(value);
  if (text != nullptr) *text = nullptr;
}

extern "C" AtkRange* range(AtkValue*) {
  return atk_range_new(0.0, kScale, nullptr);
}

extern "C" void valueInit(gpointer iface, gpointer) {
  auto* value = static_cast<AtkValueIface*>(iface);
  value->get_current_value = currentValue;
  value->get_maximum_value = maximumValue;
  value->get_minimum_value = minimumValue;
  value->get_minimum_increment = minimumIncrement;
  value->set_current_value = nullptr;
  value->get_value_and_text = valueAndText;
  value->get_range = range;
  value->get_increment = nullptr;
  value->set_value = nullptr;
}

GtkWidgetAccessibleClass* barAccessibleParent = nullptr;

// Every change of the fraction would be told as a change of the value, which
// a screen reader speaks as a bare percentage at a pace of its own; the
// stage's time, in the bar's description, takes its place (StageVoices).
// The value stays readable.
extern "C" void barNotified(GObject* widget, GParamSpec* property) {
  if (g_strcmp0(property->name, "fraction") == 0) return;
  barAccessibleParent->notify_gtk(widget, property);
}

extern "C" void barAccessibleClassInit(gpointer klass, gpointer) {
  barAccessibleParent = GTK_WIDGET_ACCESSIBLE_CLASS(g_type_class_peek_parent(klass));
  GTK_WIDGET_ACCESSIBLE_CLASS(klass)->notify_gtk = barNotified;
}

GType barAccessibleType() {
  static const GType type = [] {
    const GType made =
        g_type_register_static_simple(GTK_TYPE_PROGRESS_BAR_ACCESSIBLE, "ChronettaBarAccessible",
                                      sizeof(GtkProgressBarAccessibleClass), barAccessibleClassInit,
                                      sizeof(GtkProgressBarAccessible), nullptr, GTypeFlags(0));
    const GInterfaceInfo value{valueInit, nullptr, nullptr};
    g_type_add_interface_static(made, ATK_TYPE_VALUE, &value);
    return made;
  }();
  return type;
}

extern "C" void barClassInit(gpointer klass, gpointer) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), barAccessibleType());
}

GType stageBarType() {
  static const GType type = g_type_register_static_simple(
      GTK_TYPE_PROGRESS_BAR, "ChronettaStageBar", sizeof(GtkProgressBarClass), barClassInit,
      sizeof(GtkProgressBar), nullptr, GTypeFlags(0));
  return type;
}

extern "C" gboolean pressLater(gpointer button) {
  if (gtk_widget_get_parent(GTK_WIDGET(button)) != nullptr &&
      gtk_widget_is_sensitive(GTK_WIDGET(button)))
    gtk_button_clicked(GTK_BUTTON(button));
  g_object_unref(button);
  return FALSE;
}

AtkActionIface* parentAction = nullptr;

extern "C" gboolean buttonDo(AtkAction* action, gint i) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  if (i != 0 || widget == nullptr || !gtk_widget_is_sensitive(widget) ||
      !gtk_widget_get_visible(widget))
    return FALSE;
  g_idle_add(pressLater, g_object_ref(widget));
  return TRUE;
}

extern "C" void buttonActionInit(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  parentAction = static_cast<AtkActionIface*>(g_type_interface_peek_parent(iface));
  // Everything but the press as GTK's button accessible has it.
  action->do_action = buttonDo;
  action->get_n_actions = parentAction->get_n_actions;
  action->get_description = parentAction->get_description;
  action->get_keybinding = parentAction->get_keybinding;
  action->get_name = parentAction->get_name;
  action->get_localized_name = parentAction->get_localized_name;
  action->set_description = parentAction->set_description;
}

GType buttonAccessibleType() {
  static const GType type = [] {
    const GType made = g_type_register_static_simple(
        GTK_TYPE_BUTTON_ACCESSIBLE, "ChronettaButtonAccessible", sizeof(GtkButtonAccessibleClass),
        nullptr, sizeof(GtkButtonAccessible), nullptr, GTypeFlags(0));
    const GInterfaceInfo action{buttonActionInit, nullptr, nullptr};
    g_type_add_interface_static(made, ATK_TYPE_ACTION, &action);
    return made;
  }();
  return type;
}

extern "C" void buttonClassInit(gpointer klass, gpointer) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), buttonAccessibleType());
}

GType pushButtonType() {
  static const GType type =
      g_type_register_static_simple(GTK_TYPE_BUTTON, "ChronettaPushButton", sizeof(GtkButtonClass),
                                    buttonClassInit, sizeof(GtkButton), nullptr, GTypeFlags(0));
  return type;
}

// The form area's size, and each sized child's, as object data.
constexpr const char* kSizeKey = "chronetta-size";

struct Size {
  int width, height;
};

const Size* sizeOf(GtkWidget* widget) {
  return static_cast<const Size*>(g_object_get_data(G_OBJECT(widget), kSizeKey));
}

void setSize(GtkWidget* widget, int width, int height) {
  g_object_set_data_full(G_OBJECT(widget), kSizeKey, new Size{width, height},
                         [](gpointer size) { delete static_cast<Size*>(size); });
}

extern "C" void areaWidth(GtkWidget* area, gint* minimum, gint* natural) {
  *minimum = *natural = sizeOf(area)->width;
}

extern "C" void areaHeight(GtkWidget* area, gint* minimum, gint* natural) {
  *minimum = *natural = sizeOf(area)->height;
}

extern "C" void allocateChild(GtkWidget* child, gpointer areaAllocation) {
  if (!gtk_widget_get_visible(child)) return;
  GtkWidget* area = gtk_widget_get_parent(child);
  const auto* at = static_cast<const GtkAllocation*>(areaAllocation);
  gint x = 0;
  gint y = 0;
  gtk_container_child_get(GTK_CONTAINER(area), child, "x", &x, "y", &y, nullptr);
  GtkRequisition size{};
  gtk_widget_get_preferred_size(child, &size, nullptr);
  if (const Size* fixed = sizeOf(child)) size = {fixed->width, fixed->height};
  // Nothing reaches past the form's edges.
  GtkAllocation placed{at->x + x, at->y + y, std::max(1, std::min(size.width, at->width - x)),
                       std::max(1, std::min(size.height, at->height - y))};
  gtk_widget_size_allocate(child, &placed);
}

extern "C" void allocateArea(GtkWidget* area, GtkAllocation* allocation) {
  gtk_widget_set_allocation(area, allocation);
  gtk_container_forall(GTK_CONTAINER(area), allocateChild, allocation);
}

extern "C" void areaClassInit(gpointer klass, gpointer) {
  auto* widget = GTK_WIDGET_CLASS(klass);
  widget->get_preferred_width = areaWidth;
  widget->get_preferred_height = areaHeight;
  widget->size_allocate = allocateArea;
}

GType formAreaType() {
  static const GType type =
      g_type_register_static_simple(GTK_TYPE_FIXED, "ChronettaFormArea", sizeof(GtkFixedClass),
                                    areaClassInit, sizeof(GtkFixed), nullptr, GTypeFlags(0));
  return type;
}

// The trough and band of a GTK 3 bar take the least height the theme gives
// them, at the foot of the widget: they are made as tall as the bar's box.
void fillHeight(GtkWidget* bar, int height) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_style_context_add_provider(gtk_widget_get_style_context(bar), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  const auto load = [css](int trough, int band) {
    char text[160];
    g_snprintf(
        text, sizeof text,
        "progressbar trough { min-height: %dpx; } progressbar progress { min-height: %dpx; }",
        std::max(1, trough), std::max(1, band));
    gtk_css_provider_load_from_data(css, text, -1, nullptr);
  };
  // Room for a frame of a pixel round each, as most themes draw them; a
  // theme with wider frames would make the bar taller than its box, so it
  // is measured and given less.
  int trough = height - 2;
  load(trough, trough - 2);
  int needed = 0;
  gtk_widget_get_preferred_height(bar, &needed, nullptr);
  if (needed != height) {
    trough -= needed - height;
    load(trough, trough - 2);
  }
  g_object_unref(css);
}

}  // namespace

GtkWidget* newFormArea(int width, int height) {
  GtkWidget* area = GTK_WIDGET(g_object_new(formAreaType(), nullptr));
  setSize(area, width, height);
  return area;
}

void setFixedSize(GtkWidget* child, int width, int height) {
  setSize(child, width, height);
  gtk_widget_queue_resize(child);
}

}  // namespace ui::gtk3

namespace ui::gtk_common {

// A progress bar whose accessible value runs from 0 to 100, rather than
// GTK 3's fraction from 0 to 1, and whose changes of value are not told.
GtkWidget* newStageBar() {
  return GTK_WIDGET(g_object_new(gtk3::stageBarType(), nullptr));
}

// GTK 3 presses a button inside the screen reader's call, and a box the
// click opens would run its loop there, where the accessibility bridge can
// answer nothing until the box is closed.
GtkWidget* newPushButton(const char* caption, const Rect& rect) {
  GtkWidget* button = GTK_WIDGET(g_object_new(gtk3::pushButtonType(), "label", caption, nullptr));
  gtk3::setFixedSize(button, rect.width, rect.height);
  return button;
}

// Its trough and band as tall as the box, once the form's style is known:
// before the form is first shown.
void sizeStageBar(FormPeerBase& form, GtkWidget* bar, const Rect& rect) {
  form.beforeFirstShow([bar, rect] {
    gtk3::fillHeight(bar, rect.height);
    gtk_widget_set_size_request(bar, rect.width, rect.height);
    gtk3::setFixedSize(bar, rect.width, rect.height);
  });
}

}  // namespace ui::gtk_common
