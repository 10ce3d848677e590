// GTK+ 2's click box: an event box whose accessible, once it is a link and
// the accessibility modules are loaded, is the link's, derived from whatever
// type the modules give an event box.
#include "ui/gtk_common/click_box.h"

#include "ui/gtk_common/link.h"

namespace ui::gtk_common {

namespace {

// None without the modules.
GType linkAccessibleType() {
  // Only a successful registration is kept: while this is still invalid, each call asks the
  // registry again.
  static GType type = G_TYPE_INVALID;
  if (type != G_TYPE_INVALID) return type;
  AtkObjectFactory* factory =
      atk_registry_get_factory(atk_get_default_registry(), GTK_TYPE_EVENT_BOX);
  const GType parent = atk_object_factory_get_accessible_type(factory);
  // ATK's default factory yields a no-op type that is no GtkAccessible; that, or a parent already
  // offering actions or a hyperlink, leaves the box with its inherited accessible.
  if (!g_type_is_a(parent, GTK_TYPE_ACCESSIBLE) || g_type_is_a(parent, ATK_TYPE_ACTION) ||
      g_type_is_a(parent, ATK_TYPE_HYPERLINK_IMPL)) {
    return G_TYPE_INVALID;
  }
  // The parent type is found at run time, so its structure sizes must be queried too.
  GTypeQuery query;
  g_type_query(parent, &query);
  type = registerLinkAccessible(parent, query.class_size, query.instance_size);
  return type;
}

GtkWidgetClass* boxParent = nullptr;

extern "C" AtkObject* boxAccessible(GtkWidget* widget) {
  static const GQuark quark = g_quark_from_static_string("chronetta-link-accessible");
  // Asked on every call, so a box made a link later switches from the inherited accessible to the
  // link's.
  if (!isLink(widget)) return boxParent->get_accessible(widget);
  auto* accessible = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), quark));
  if (accessible != nullptr) return accessible;
  const GType type = linkAccessibleType();
  if (type == G_TYPE_INVALID) return boxParent->get_accessible(widget);
  accessible = ATK_OBJECT(g_object_new(type, nullptr));
  atk_object_initialize(accessible, widget);
  // The widget's data takes over the creation reference and drops it with the widget; callers get
  // a borrowed pointer.
  g_object_set_qdata_full(G_OBJECT(widget), quark, accessible, g_object_unref);
  return accessible;
}

extern "C" void boxClassInit(gpointer klass, gpointer) {
  boxParent = GTK_WIDGET_CLASS(g_type_class_peek_parent(klass));
  GTK_WIDGET_CLASS(klass)->get_accessible = boxAccessible;
}

extern "C" gboolean drawFocus(GtkWidget* widget, GdkEventExpose* event, gpointer) {
  if (gtk_widget_has_focus(widget)) {
    GtkAllocation at;
    gtk_widget_get_allocation(widget, &at);
    gtk_paint_focus(gtk_widget_get_style(widget), gtk_widget_get_window(widget),
                    gtk_widget_get_state(widget), &event->area, widget, "label", at.x, at.y,
                    at.width, at.height);
  }
  return FALSE;
}

}  // namespace

GType clickBoxType() {
  // No fields are added, so the event box's own sizes serve; the static makes the registration
  // happen once.
  static const GType type = g_type_register_static_simple(
      GTK_TYPE_EVENT_BOX, "ChronettaClickBox", sizeof(GtkEventBoxClass), boxClassInit,
      sizeof(GtkEventBox), nullptr, GTypeFlags(0));
  return type;
}

void drawFocusLine(GtkWidget* box) {
  // Connected after the default handler, so the line is painted over what that handler drew.
  g_signal_connect_after(box, "expose-event", G_CALLBACK(drawFocus), nullptr);
}

}  // namespace ui::gtk_common
