// The window's own texts in the locale's language; the texts its form defines stay as written.
#include "platform/ui/OwnTexts.h"
#include "tests/support/SamplePage.h"
#include "tests/window/WindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

namespace qv::test {
namespace {

using OwnTexts = WindowTest;

// Runs the same window once per language. Each round makes a new engine and window, so no text can
// linger from the round before.
TEST_F(OwnTexts, EnglishUnderOtherLocalesJapaneseUnderJapanese) {
    struct Texts {
        QStringList Zoom;  // first, second and last entry
        const char* PageTip;
        const char* PdfButton;
        const char* PdfTip;
        const char* ThumbnailsTip;
        // The message for a one-page document, which is why both limits in it are 1.
        const char* BadPage;
    };
    const Texts english{{"Whole page", "Page width", "Actual size"},
                        "Type a page number and press Enter",
                        "Save PDF",
                        "Save the document as PDF",
                        "Pages",
                        "Page numbers run from 1 to 1."};
    const Texts japanese{{"全体", "頁幅", "実寸"},
                         "頁番号を入力して Enter",
                         "PDF 保存",
                         "文書を PDF で保存",
                         "頁の一覧",
                         "頁番号は 1 から 1 までです．"};
    // The pairs refer to the two tables above instead of copying them. German stands for a locale
    // without texts of its own and gets the English ones.
    const std::pair<QLocale::Language, const Texts&> cases[] = {
        {QLocale::English, english}, {QLocale::German, english}, {QLocale::Japanese, japanese}};
    for (const auto& [language, c] : cases) {
        SCOPED_TRACE(QLocale::languageToString(language).toStdString());
        // Set before the window is made, so its controls are built in this language.
        UseOwnTexts(QLocale(language));
        // The count of boxes at the end of the round must cover this language alone.
        boxes_.clear();
        WindowPrev prev(nullptr);
        RecordSample(prev, 1);
        // Asks for the controls looked up by object name below, and for their tool tips.
        prev.SetViewOptions({voPageBox, voZoomBox, voExport, voThumbnails, voToolTips});
        TqvPrevForm& form = ShowWindow(prev);
        QWidget* window = form.Widget();
        auto* zoom = window->findChild<QComboBox*>(QStringLiteral("ZoomBox"));
        auto* page = window->findChild<QLineEdit*>(QStringLiteral("PageNumberBox"));
        auto* pdf = window->findChild<QToolButton*>(QStringLiteral("ExportPdfBtn"));
        auto* thumbnails = window->findChild<QWidget*>(QStringLiteral("Thumbnails"));
        ASSERT_TRUE(zoom && page && pdf && thumbnails);
        // The last entry is taken by count, so the number of fixed percentages between can change.
        EXPECT_EQ(
            QStringList({zoom->itemText(0), zoom->itemText(1), zoom->itemText(zoom->count() - 1)}),
            c.Zoom);
        // Percentages are the same in each language.
        EXPECT_EQ(zoom->itemText(4), QStringLiteral("100 %"));
        // The tables hold UTF-8 bytes, so they are converted before comparing.
        EXPECT_EQ(page->toolTip(), QString::fromUtf8(c.PageTip));
        EXPECT_EQ(pdf->text(), QString::fromUtf8(c.PdfButton));
        EXPECT_EQ(pdf->toolTip(), QString::fromUtf8(c.PdfTip));
        EXPECT_EQ(thumbnails->toolTip(), QString::fromUtf8(c.ThumbnailsTip));
        // The form's own texts are the same in every language.
        EXPECT_EQ(form.PrintBtn->Widget()->toolTip(), QStringLiteral("印刷"));
        EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  1/1  A4"));
        // Page 5 of a one-page document is out of range, so Return brings up one message box.
        page->setText(QStringLiteral("5"));
        QTest::keyClick(page, Qt::Key_Return);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].Text, QString::fromUtf8(c.BadPage));
        prev.Close();
        Pump();
    }
}

}  // namespace
}  // namespace qv::test
