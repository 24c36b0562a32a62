// The dialog components as a window definition stores them.
#include "platform/core/Filer.h"
#include "platform/printing/StandardDialogs.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Writes dialog components to their text form, compares the text literally, and loads it into a
// second component. The expected strings fix the property order and the layout as well as the
// values. A setting still at its starting value doesn't appear: Copies is missing from the first
// text, and fresh dialogs give only the object line and the end.
TEST(DialogComponents, PrintDialogSettingsRoundTripThroughTheTextForm) {
    TPrintDialog dialog(nullptr);
    dialog.SetName(QStringLiteral("PrintDialog1"));
    dialog.SetOptions({poPageNums});
    dialog.SetPrintRange(prPageNums);
    dialog.SetFromPage(2);
    dialog.SetToPage(3);
    dialog.SetMinPage(1);
    dialog.SetMaxPage(5);
    const QString text = ComponentToText(dialog);
    EXPECT_EQ(text, QStringLiteral("object PrintDialog1: TPrintDialog\n"
                                   "  Options = [poPageNums]\n"
                                   "  PrintRange = prPageNums\n"
                                   "  FromPage = 2\n"
                                   "  ToPage = 3\n"
                                   "  MinPage = 1\n"
                                   "  MaxPage = 5\n"
                                   "end\n"));
    // Starts out fresh, so the values checked below come from the text, while Copies keeps its
    // initial 0 because the text has no line for it.
    TPrintDialog read(nullptr);
    ComponentFromText(text, read);
    EXPECT_EQ(read.Options(), TPrintDialogOptions({poPageNums}));
    EXPECT_EQ(read.PrintRange(), prPageNums);
    EXPECT_EQ(read.FromPage(), 2);
    EXPECT_EQ(read.MaxPage(), 5);
    EXPECT_EQ(read.Copies(), 0);
}

TEST(DialogComponents, FreshDialogsStoreNothingButTheirNames) {
    TPrinterSetupDialog setup(nullptr);
    setup.SetName(QStringLiteral("PrinterSetupDialog1"));
    EXPECT_EQ(ComponentToText(setup),
              QStringLiteral("object PrinterSetupDialog1: TPrinterSetupDialog\nend\n"));
    TPrintDialog print(nullptr);
    print.SetName(QStringLiteral("PrintDialog1"));
    EXPECT_EQ(ComponentToText(print), QStringLiteral("object PrintDialog1: TPrintDialog\nend\n"));
}

}  // namespace
}  // namespace qv
