// A clickable label made a link: reached with Tab, drawn with a focus line,
// clicked with Enter or Space, and presented to assistive technologies as a
// link with its address.
#include "ui/gtk_common/link.h"

#include <gdk/gdkkeysyms.h>

#include "ui/gtk_common/click_box.h"

namespace ui::gtk_common {

namespace {

// Room round the text for the focus line: the line, and a pixel between it
// and the text.
constexpr int kFocusRoom = 2;

// kLinkKey holds the LinkData on the click box, and its presence is what makes the box a link.
// kHyperlinkKey holds the AtkHyperlink on the box's accessible.
constexpr const char* kLinkKey = "chronetta-link";
constexpr const char* kHyperlinkKey = "chronetta-hyperlink";

struct LinkData {
  Label* label;
  std::string address;
};

LinkData* linkOf(GtkWidget* widget) {
  // A null widget is allowed, because an accessible that has outlived its widget gives null.
  return widget == nullptr ? nullptr
                           : static_cast<LinkData*>(g_object_get_data(G_OBJECT(widget), kLinkKey));
}

extern "C" void freeLinkData(gpointer data) {
  // GLib calls this when the box is finalized or when other data is set under the same key.
  delete static_cast<LinkData*>(data);
}

extern "C" gboolean onLinkKey(GtkWidget*, GdkEventKey* event, gpointer label) {
  // Combinations with Ctrl or Alt are left to GTK. Shift and the lock keys are not tested, so
  // Enter still works with Num Lock on.
  if ((event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) return FALSE;
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
      static_cast<Label*>(label)->click();
      return TRUE;
    default:
      // Keys not handled here, Tab among them, go on to GTK, which moves the focus.
      return FALSE;
  }
}

// The address as assistive technologies read it: an AtkHyperlink.

struct SiteHyperlink {
  // Must stay the first member: GObject treats a pointer to the instance and a pointer to its
  // parent part as the same address.
  AtkHyperlink parent;
  gchar* uri;
  AtkObject* object;  // the link's accessible, not owned
};

GObjectClass* hyperlinkParent = nullptr;

SiteHyperlink* asSiteHyperlink(gpointer object) {
  return static_cast<SiteHyperlink*>(object);
}

extern "C" void hyperlinkFinalize(GObject* object) {
  SiteHyperlink* self = asSiteHyperlink(object);
  g_free(self->uri);
  // If the accessible is still alive, GLib holds the address of this field and would write null
  // into freed memory when the accessible dies. If it died first, the field is already null and
  // there is nothing to remove.
  if (self->object != nullptr)
    g_object_remove_weak_pointer(G_OBJECT(self->object),
                                 reinterpret_cast<gpointer*>(&self->object));
  hyperlinkParent->finalize(object);
}

extern "C" gchar* hyperlinkUri(AtkHyperlink* link, gint i) {
  // The caller frees the string, hence the copy. A link has one anchor, so only index 0 is
  // answered.
  return i == 0 ? g_strdup(asSiteHyperlink(link)->uri) : nullptr;
}

extern "C" AtkObject* hyperlinkObject(AtkHyperlink* link, gint i) {
  return i == 0 ? asSiteHyperlink(link)->object : nullptr;
}

extern "C" gint hyperlinkAnchors(AtkHyperlink*) {
  return 1;
}

extern "C" gboolean hyperlinkValid(AtkHyperlink* link) {
  return asSiteHyperlink(link)->object != nullptr;
}

extern "C" void hyperlinkClassInit(gpointer klass, gpointer) {
  hyperlinkParent = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = hyperlinkFinalize;
  AtkHyperlinkClass* link = ATK_HYPERLINK_CLASS(klass);
  link->get_uri = hyperlinkUri;
  link->get_object = hyperlinkObject;
  link->get_n_anchors = hyperlinkAnchors;
  link->is_valid = hyperlinkValid;
}

GType siteHyperlinkType() {
  // The type name can be registered only once in a process, which the static ensures. No instance
  // initialiser is needed: GObject zeroes new instances, so `uri` and `object` start as null.
  static const GType type = g_type_register_static_simple(
      ATK_TYPE_HYPERLINK, "ChronettaSiteHyperlink", sizeof(AtkHyperlinkClass), hyperlinkClassInit,
      sizeof(SiteHyperlink), nullptr, GTypeFlags(0));
  return type;
}

// The click box's accessible, of a type each port derives from its own
// accessible of an event box (registerLinkAccessible): once the box is a
// link, with the role of a link, its address and a click action.

AtkObjectClass* accessibleParent = nullptr;

GtkWidget* widgetOf(gpointer accessible) {
  return gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
}

extern "C" void accessibleInitialize(AtkObject* object, gpointer widget) {
  // The parent goes first, so that the link's role, name and description are set over whatever it
  // gives. The link is looked up only here, so makeLink must run before the box's accessible is
  // first asked for; the name is the label's text at this moment.
  accessibleParent->initialize(object, widget);
  LinkData* link = linkOf(GTK_WIDGET(widget));
  if (link == nullptr) return;
  object->role = ATK_ROLE_LINK;
  GtkWidget* text = gtk_bin_get_child(GTK_BIN(widget));
  if (GTK_IS_LABEL(text)) atk_object_set_name(object, gtk_label_get_text(GTK_LABEL(text)));
  atk_object_set_description(object, link->address.c_str());
}

extern "C" void accessibleClassInit(gpointer klass, gpointer) {
  accessibleParent = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
  ATK_OBJECT_CLASS(klass)->initialize = accessibleInitialize;
}

extern "C" AtkHyperlink* accessibleHyperlink(AtkHyperlinkImpl* impl) {
  // The hyperlink is made at the first request and kept on the accessible, which owns that
  // reference. Each call returns the same object with a further reference for the caller to
  // release.
  auto* link = static_cast<AtkHyperlink*>(g_object_get_data(G_OBJECT(impl), kHyperlinkKey));
  if (link == nullptr) {
    LinkData* data = linkOf(widgetOf(impl));
    if (data == nullptr) return nullptr;
    SiteHyperlink* made = asSiteHyperlink(g_object_new(siteHyperlinkType(), nullptr));
    made->uri = g_strdup(data->address.c_str());
    made->object = ATK_OBJECT(impl);
    // A weak pointer, as the accessible already owns the hyperlink: a counted reference back would
    // keep both alive for ever.
    g_object_add_weak_pointer(G_OBJECT(impl), reinterpret_cast<gpointer*>(&made->object));
    link = ATK_HYPERLINK(made);
    g_object_set_data_full(G_OBJECT(impl), kHyperlinkKey, link, g_object_unref);
  }
  return ATK_HYPERLINK(g_object_ref(link));
}

extern "C" void hyperlinkImplInit(gpointer iface, gpointer) {
  static_cast<AtkHyperlinkImplIface*>(iface)->get_hyperlink = accessibleHyperlink;
}

// An action runs once the request is answered: a click may show a modal
// box, whose loop must not run inside the reader's call.
extern "C" gboolean clickLater(gpointer widget) {
  LinkData* link = linkOf(GTK_WIDGET(widget));
  // The form may have been destroyed between the request and this call. The reference from
  // actionDo keeps the box's memory valid, but a box without a parent is no longer on a form, and
  // its label is not clicked.
  if (link != nullptr && gtk_widget_get_parent(GTK_WIDGET(widget)) != nullptr) link->label->click();
  g_object_unref(widget);
  return FALSE;
}

extern "C" gboolean actionDo(AtkAction* action, gint i) {
  GtkWidget* widget = widgetOf(action);
  // TRUE tells the reader only that the click is queued. The reference taken for the idle call is
  // released by clickLater.
  if (i != 0 || widget == nullptr || linkOf(widget) == nullptr || !gtk_widget_is_sensitive(widget))
    return FALSE;
  g_idle_add(clickLater, g_object_ref(widget));
  return TRUE;
}

extern "C" gint actionCount(AtkAction* action) {
  // The action interface belongs to the type, so a box that is not a link has it too and reports
  // no actions.
  return linkOf(widgetOf(action)) != nullptr ? 1 : 0;
}

extern "C" const gchar* actionName(AtkAction*, gint i) {
  return i == 0 ? "click" : nullptr;
}

extern "C" void actionInit(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->do_action = actionDo;
  action->get_n_actions = actionCount;
  action->get_name = actionName;
}

}  // namespace

bool isLink(GtkWidget* widget) {
  return linkOf(widget) != nullptr;
}

// The sizes come from the caller because the parent type is known only at run time. They must be
// at least the parent's own; nothing is added to them here. The fixed type name allows one call
// per process.
GType registerLinkAccessible(GType parent, guint classSize, guint instanceSize) {
  GTypeInfo info{};
  info.class_size = static_cast<guint16>(classSize);
  info.class_init = accessibleClassInit;
  info.instance_size = static_cast<guint16>(instanceSize);
  const GType type =
      g_type_register_static(parent, "ChronettaLinkAccessible", &info, GTypeFlags(0));
  const GInterfaceInfo action{actionInit, nullptr, nullptr};
  g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
  const GInterfaceInfo hyperlink{hyperlinkImplInit, nullptr, nullptr};
  g_type_add_interface_static(type, ATK_TYPE_HYPERLINK_IMPL, &hyperlink);
  return type;
}

GtkWidget* newClickBox() {
  // The reference is floating: the container the box is put into takes it over.
  return GTK_WIDGET(g_object_new(clickBoxType(), nullptr));
}

void makeLink(GtkWidget* box, Label& label, const std::string& address) {
  g_object_set_data_full(G_OBJECT(box), kLinkKey, new LinkData{&label, address}, freeLinkData);
  gtk_widget_set_can_focus(box, TRUE);
  gtk_container_set_border_width(GTK_CONTAINER(box), kFocusRoom);
  // The border would push the text right and down, so the box moves the other way by as much: for
  // a label at 40, 100 the box goes to 38, 98 and the text stays at 40, 100. The box must already
  // be on the GtkFixed, or it is not moved.
  if (GtkWidget* fixed = gtk_widget_get_parent(box); GTK_IS_FIXED(fixed))
    gtk_fixed_move(GTK_FIXED(fixed), box, label.rect().left - kFocusRoom,
                   label.rect().top - kFocusRoom);
  g_signal_connect(box, "key-press-event", G_CALLBACK(onLinkKey), &label);
  drawFocusLine(box);
}

}  // namespace ui::gtk_common
