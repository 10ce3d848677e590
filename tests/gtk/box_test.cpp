// The message box and the error box as GTK shows them.
#include <algorithm>
#include <memory>
#include <span>

#include "gtk_probe.h"
#include "ui/text.h"

namespace {

using gtk_tests::dialogButtons;
using gtk_tests::DialogWatch;
using gtk_tests::messageLabels;
using ui::BoxAnswer;
using ui::BoxKind;

// A copy of what a dialog showed, taken while it was open, since the checks run after showBox has
// returned and the box is gone. The defaults differ from what the tests expect, such as
// GTK_MESSAGE_OTHER for the type, so a field left unfilled fails a check.
struct Seen {
  GtkMessageType type = GTK_MESSAGE_OTHER;
  std::string icon;
  std::string title;
  bool modal = false;
  std::vector<std::string> labels;  // as shown, outside the buttons
  bool anyMarkup = false;
  std::vector<std::string> buttons;  // the port's OK and Cancel labels
  std::string defaultButton;
};

// Uses EXPECT and an early return because the ASSERT macros work only in functions returning void.
// On a dialog of another class the caller gets the untouched defaults.
Seen inspect(GtkDialog* dialog) {
  Seen seen;
  EXPECT_TRUE(GTK_IS_MESSAGE_DIALOG(dialog));
  if (!GTK_IS_MESSAGE_DIALOG(dialog)) return seen;
  g_object_get(dialog, "message-type", &seen.type, nullptr);
#if !defined(CHRONETTA_TOOLKIT_GTK3)
  // GTK+ 2 shows the type's stock picture; GTK 3's boxes show none.
  GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(dialog));
  // The stock name may be asked only of an image that holds a stock picture, so the storage type
  // is checked first. The string still belongs to the image and is copied, not freed.
  if (GTK_IS_IMAGE(image) && gtk_image_get_storage_type(GTK_IMAGE(image)) == GTK_IMAGE_STOCK) {
    gchar* stock = nullptr;
    gtk_image_get_stock(GTK_IMAGE(image), &stock, nullptr);
    seen.icon = stock != nullptr ? stock : "";
  }
#endif
  // GTK returns null for a window without a title, and a std::string must not be built from null.
  const gchar* title = gtk_window_get_title(GTK_WINDOW(dialog));
  seen.title = title != nullptr ? title : "";
  seen.modal = gtk_window_get_modal(GTK_WINDOW(dialog));
  for (GtkLabel* label : messageLabels(dialog)) {
    const std::string text = gtk_label_get_text(label);
    // Empty labels are left out so that the tests can compare with a list of exactly one text.
    // Their markup flag still counts on the next line.
    if (!text.empty()) seen.labels.push_back(text);
    seen.anyMarkup = seen.anyMarkup || gtk_label_get_use_markup(label);
  }
  for (GtkButton* button : dialogButtons(dialog)) {
    const std::string label = toolkit_probe::labelOf(button);
    seen.buttons.push_back(label);
    // Stays empty if none of the listed buttons is the default, which then fails the comparison
    // with the OK label.
    if (gtk_widget_has_default(GTK_WIDGET(button))) seen.defaultButton = label;
  }
  return seen;
}

class BoxTest : public gtk_tests::GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so it has to be asked about
    // here before a backend is built. A skipped test never runs its body and so never meets the
    // null pointer.
    if (!IsSkipped())
      backend = std::make_unique<port::GtkBackend>(std::span<const std::uint32_t>{});
  }
  std::unique_ptr<port::GtkBackend> backend;
};

TEST_F(BoxTest, MessageBoxIsPlainTextWithTheInformationIconAndOneDefaultOk) {
  // Each part would change if the text were interpreted: as markup the tags would vanish and the
  // entity would become a plain ampersand, and as a format string the %s would look for an
  // argument. The line break must survive as well.
  const std::string text = "<b>&amp; 50%s</b>\nsecond line";
  Seen seen;
  // The watch must exist before showBox, which does not return until the box is answered. The
  // callback inspects first and presses afterwards, as the press closes the dialog.
  const DialogWatch watch([&](GtkDialog* dialog) {
    seen = inspect(dialog);
    gtk_window_activate_default(GTK_WINDOW(dialog));  // Return presses the default
  });
  EXPECT_EQ(backend->showBox(BoxKind::Information, "", text, {}), BoxAnswer::Ok);
  // Stops the test here if no dialog came up, since the checks below would then only compare
  // defaults.
  ASSERT_TRUE(watch.seen());
  EXPECT_EQ(seen.type, GTK_MESSAGE_INFO);
  EXPECT_EQ(seen.icon, toolkit_probe::kGtk3 ? "" : "gtk-dialog-info");
  EXPECT_EQ(seen.title, "");
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.labels, std::vector<std::string>{text});
  EXPECT_FALSE(seen.anyMarkup);
  EXPECT_EQ(seen.buttons, std::vector<std::string>{toolkit_probe::okLabel()});
  EXPECT_EQ(seen.defaultButton, toolkit_probe::okLabel());
}

TEST_F(BoxTest, ErrorBoxHasTheErrorIconTheTitleAndADefaultOkBesideCancel) {
  const std::string text = ui::errorBoxText("x");
  Seen seen;
  const DialogWatch watch([&](GtkDialog* dialog) {
    seen = inspect(dialog);
    gtk_window_activate_default(GTK_WINDOW(dialog));
  });
  EXPECT_EQ(backend->showBox(BoxKind::Error, "chronetta", text, {}), BoxAnswer::Ok);
  ASSERT_TRUE(watch.seen());
  EXPECT_EQ(seen.type, GTK_MESSAGE_ERROR);
  EXPECT_EQ(seen.icon, toolkit_probe::kGtk3 ? "" : "gtk-dialog-error");
  EXPECT_EQ(seen.title, "chronetta");
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.labels, std::vector<std::string>{text});
  // Both lists are sorted because the order of the two buttons is not part of this check, only
  // that exactly these two are there.
  std::vector<std::string> buttons = seen.buttons;
  std::vector<std::string> wanted{toolkit_probe::cancelLabel(), toolkit_probe::okLabel()};
  std::sort(buttons.begin(), buttons.end());
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(buttons, wanted);
  // With Cancel beside it, OK must still be the one that Return presses, which the Ok answer above
  // confirms.
  EXPECT_EQ(seen.defaultButton, toolkit_probe::okLabel());
}

// How the examiner leaves each box, and what the backend reports.
TEST_F(BoxTest, AnswersFollowTheButtonOrTheCloseCommand) {
  // The table has no row for ClickCancel on an information box, as that box has only an OK button.
  // Closing it still reports Cancel, so the answer does not depend on a Cancel button being there.
  enum class Way { ClickOk, ClickCancel, Close };
  struct Row {
    BoxKind kind;
    Way way;
    BoxAnswer answer;
  };
  const Row rows[] = {
      {BoxKind::Information, Way::ClickOk, BoxAnswer::Ok},
      {BoxKind::Information, Way::Close, BoxAnswer::Cancel},
      {BoxKind::Error, Way::ClickOk, BoxAnswer::Ok},
      {BoxKind::Error, Way::ClickCancel, BoxAnswer::Cancel},
      {BoxKind::Error, Way::Close, BoxAnswer::Cancel},
  };
  for (const Row& row : rows) {
    // Made anew for each row, so that every box is answered in its own row's way.
    const DialogWatch watch([&](GtkDialog* dialog) {
      if (row.way == Way::Close) {
        gtk_tests::sendDelete(GTK_WIDGET(dialog));
        return;
      }
      const std::string wanted =
          row.way == Way::ClickOk ? toolkit_probe::okLabel() : toolkit_probe::cancelLabel();
      for (GtkButton* button : dialogButtons(dialog)) {
        if (toolkit_probe::labelOf(button) == wanted) return gtk_button_clicked(button);
      }
      ADD_FAILURE() << "no button " << wanted;
      // Reached only if the wanted button is missing. ADD_FAILURE does not end the test, so the
      // dialog is answered anyway; otherwise showBox would wait for ever.
      gtk_dialog_response(dialog, GTK_RESPONSE_NONE);
    });
    // The casts are needed because a scoped enum has no stream output. A failure on closing the
    // error box, for example, ends in 2 for Way::Close.
    EXPECT_EQ(backend->showBox(row.kind, "", "text", {}), row.answer)
        << static_cast<int>(row.kind) << " " << static_cast<int>(row.way);
    EXPECT_EQ(gtk_tests::visibleDialog(), nullptr) << "the box is gone";
  }
}

}  // namespace
