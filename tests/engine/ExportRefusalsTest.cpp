// The Qt bridges refuse what they cannot export, with the reason, and write nothing.

#include "engine/qvPrevQt.h"
#include "tests/support/EngineFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace qv::test {
namespace {

using Export = EngineTest;

// Runs the PDF, PNG and EMF exports into fresh temporary directories and compares both the
// exception text and the directory contents. A Refusal pairs a label and a wrapped export with the
// message it must raise, and ExpectRefused runs it against the caller's engine. The first test
// takes one engine through its states in order, without a document, then recording, then finished,
// so its steps cannot be swapped. The second keeps one recorded document and varies the arguments
// instead.
struct Refusal {
    const char* What;
    std::function<void(TqvPrev&, const QDir&)> Call;
    QString Message;
};

// E cannot be deduced and is given explicitly; an exception of another type is not caught here and
// fails the test by escaping.
template <class E>
void ExpectRefused(const Refusal& r, TqvPrev& prev) {
    SCOPED_TRACE(r.What);
    QTemporaryDir dir;
    try {
        r.Call(prev, QDir(dir.path()));
        ADD_FAILURE() << "not refused";
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), r.Message);
    }
    // Checked after either outcome, so an export that raises the right message but leaves a file
    // behind still fails.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

void Pdf(TqvPrev& prev, const QDir& dir) { ExportPdf(prev, dir.filePath(QStringLiteral("a.pdf"))); }
void Png(TqvPrev& prev, const QDir& dir) {
    ExportPng(prev, dir.filePath(QStringLiteral("p%1.png")));
}
void Emf(TqvPrev& prev, const QDir& dir) {
    ExportEmf(prev, dir.filePath(QStringLiteral("p%1.emf")));
}

TEST_F(Export, WhileRecordingOrWithoutADocumentNothingIsWritten) {
    const QString kNoDocument = QStringLiteral(
        "%1: the engine has no document (record one with BeginDoc ... EndDoc, or set PageCount "
        "and ProcName)");
    TqvPrev prev(nullptr);
    const Refusal empty[] = {
        {"pdf", Pdf, kNoDocument.arg(u"ExportPdf")},
        {"png", Png, kNoDocument.arg(u"ExportPng")},
        {"emf", Emf, kNoDocument.arg(u"ExportEmf")},
    };
    for (const Refusal& r : empty) ExpectRefused<EInvalidOperation>(r, prev);

    prev.BeginDoc();
    prev.TextOut(300, 300, QStringLiteral("第1頁"));
    const Refusal recording[] = {
        {"pdf", Pdf, QStringLiteral("ExportPdf needs a finished document: call EndDoc first")},
        {"png", Png, QStringLiteral("ExportPng needs a finished document: call EndDoc first")},
        {"emf", Emf, QStringLiteral("ExportEmf needs a finished document: call EndDoc first")},
    };
    for (const Refusal& r : recording) ExpectRefused<EInvalidOperation>(r, prev);

    // The same engine exports once EndDoc has run, so the refused calls did not spoil the
    // recording they interrupted.
    prev.EndDoc();
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("a.pdf"));
    ExportPdf(prev, pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(Export, APatternWithoutThePageNumberOrABadResolutionIsRefused) {
    TqvPrev prev(nullptr);
    RecordPages(prev, 2);
    struct Case {
        bool Png;
        const char* File;
        double Dpi;
        const char* Message;  // {} is the pattern as given
    };
    const Case cases[] = {
        {true, "page.png", 150,
         "ExportPng: the file name pattern \"{}\" has no %1 for the page number"},
        {false, "page.emf", 0,
         "ExportEmf: the file name pattern \"{}\" has no %1 for the page number"},
        {true, "p%1.png", 0, "ExportPng: the resolution 0 is not positive"},
        {true, "p%1.png", -72, "ExportPng: the resolution -72 is not positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        QTemporaryDir dir;
        const QString pattern = QDir(dir.path()).filePath(QString::fromLatin1(c.File));
        try {
            // Dpi reaches only the PNG export, which is why the EMF row can hold 0 and still be
            // refused for its pattern.
            if (c.Png)
                ExportPng(prev, pattern, c.Dpi);
            else
                ExportEmf(prev, pattern);
            ADD_FAILURE() << "not refused";
        } catch (const EInvalidArgument& e) {
            // The directory differs on each pass, so the full pattern is put in for {} only now; a
            // message without {} stays as it is.
            EXPECT_EQ(e.Message(),
                      QString::fromLatin1(c.Message).replace(QStringLiteral("{}"), pattern));
        }
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}

}  // namespace
}  // namespace qv::test
