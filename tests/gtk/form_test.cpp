// A window as GTK shows it: fixed size, centred each time it is shown.
#include "ui/form.h"

#include <memory>
#include <span>

#include "gtk_probe.h"
#include "icon/icon.h"
#include "ui/application.h"

namespace {

using gtk_tests::runUntil;

struct Geometry {
  int left = -1;
  int top = -1;
  int width = 0;
  int height = 0;
};

Geometry geometryOf(GtkWidget* window) {
  Geometry g;
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  if (gdkWindow == nullptr || !gdk_window_is_viewable(gdkWindow)) return g;
  gdk_window_get_origin(gdkWindow, &g.left, &g.top);
  toolkit_probe::windowSize(gdkWindow, &g.width, &g.height);
  return g;
}

class GtkFormTest : public gtk_tests::GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    if (IsSkipped()) return;
    backend = std::make_unique<port::GtkBackend>(chronetta::windowIconProperty());
    application = std::make_unique<ui::Application>(*backend, "chronetta");
    form = std::make_unique<ui::Form>(*application, "Form1", "Хронетта");
    form->finishBuilding();
    window = port::GtkFormPeer::of(*form).window();
    centre = {(toolkit_probe::screenWidth() - 800) / 2, (toolkit_probe::screenHeight() - 600) / 2};
  }

  // Waits until the window is on screen at `left`, `top`.
  bool settlesAt(int left, int top) {
    return runUntil(
        [&] {
          gdk_flush();
          const Geometry g = geometryOf(window);
          return g.left == left && g.top == top;
        },
        5000);
  }

  std::unique_ptr<port::GtkBackend> backend;
  std::unique_ptr<ui::Application> application;
  std::unique_ptr<ui::Form> form;
  GtkWidget* window = nullptr;
  ui::Placement centre{};
};

TEST_F(GtkFormTest, ShowsCentredAtItsFixedSizeWithTitleAndIcon) {
  EXPECT_FALSE(gtk_widget_get_visible(window)) << "created hidden";
  form->show();
  ASSERT_TRUE(settlesAt(centre.left, centre.top));
  const Geometry g = geometryOf(window);
  EXPECT_EQ(g.width, 800);
  EXPECT_EQ(g.height, 600);
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(window)));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "Хронетта");
  // The window manager's icon: for each size its width, its height, then that
  // many ARGB pixels, exactly as the program holds it.
  GdkAtom type = GDK_NONE;
  gint format = 0;
  gint bytes = 0;
  guchar* data = nullptr;
  ASSERT_TRUE(gdk_property_get(
      gtk_widget_get_window(window), gdk_atom_intern_static_string("_NET_WM_ICON"),
      gdk_atom_intern_static_string("CARDINAL"), 0, 1 << 20, FALSE, &type, &format, &bytes, &data));
  ASSERT_EQ(format, 32);
  // 32-bit items come as longs; Xlib sign-extends them.
  const std::span<const gulong> icon(reinterpret_cast<const gulong*>(data),
                                     static_cast<std::size_t>(bytes) / sizeof(gulong));
  const std::span<const std::uint32_t> built = chronetta::windowIconProperty();
  ASSERT_EQ(icon.size(), built.size());
  for (std::size_t i = 0; i < icon.size(); ++i)
    ASSERT_EQ(icon[i] & 0xFFFFFFFFu, built[i]) << "item " << i;
  g_free(data);
}

// The examiner moves the window (the window manager moves its X window); the
// next show centres it again.
TEST_F(GtkFormTest, MovedWindowIsCentredAgainWhenShownAgain) {
  form->show();
  ASSERT_TRUE(settlesAt(centre.left, centre.top));
  gdk_window_move(gtk_widget_get_window(window), 10, 20);
  ASSERT_TRUE(settlesAt(10, 20));
  form->hide();
  ASSERT_TRUE(runUntil([&] { return !gtk_widget_get_mapped(window); }, 5000));
  form->show();
  EXPECT_TRUE(settlesAt(centre.left, centre.top));
}

}  // namespace
