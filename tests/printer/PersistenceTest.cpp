// Stored properties, the text form of the component and settings files.
#include "tests/support/SetPrinterFixture.h"

#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/file.h>

namespace qv::test {
namespace {

// The dot-matrix printer in landscape on B4 from the manual slot, three copies.
void SetUpDotMatrix(TqvSetPrinter& printer) {
    // The printer is chosen before the other values because changing to another printer carries
    // over only orientation, paper and bin. Copies set ahead of the change would return to the
    // driver's default of 1.
    printer.SetName(QStringLiteral("Default"));
    printer.SetPrinterName(kVp880);
    printer.SetOrientation(poLandscape);
    printer.SetPaperNumber(DMPAPER_B4);
    printer.SetBinNumber(DMBIN_MANUAL);
    printer.SetCopies(3);
}

// A stored image of `bytes` bytes, all zero, in the text form.
QString HexBlock(int bytes) { return QString(bytes * 2, QChar(u'0')); }

// Each test gets its own fixture object and so its own empty directory, deleted when the object
// goes. The tests that list or count the directory's entries depend on that.
class PersistenceTest : public SetPrinterTest {
  protected:
    QTemporaryDir dir;
    QString File(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(PersistenceTest, FreshComponentIsWrittenWithEmptyValues) {
    TqvSetPrinter printer(nullptr);
    printer.SetName(QStringLiteral("Default"));
    // The whole text is compared, so a PrinterName line, or any other property written for a
    // component that has never chosen a printer, would fail here too.
    EXPECT_EQ(ComponentToText(printer), QStringLiteral("object Default: TqvSetPrinter\n"
                                                       "  DevDataSize = 0\n"
                                                       "  ADevData = {}\n"
                                                       "  DesignValue = ('', 0, '', 0, 0, 0)\n"
                                                       "end\n"));
}

TEST_F(PersistenceTest, SavedSettingsComeBackWhole) {
    TqvSetPrinter saved(nullptr);
    SetUpDotMatrix(saved);
    const QByteArray image = saved.DevData();
    ASSERT_TRUE(saved.SaveToFile(File("dot.qvp")));

    // Without this step the shared printer would still hold the saved state, and the checks on
    // SelectedPrinter and LiveBlock below would pass even if loading selected nothing.
    TqvSetPrinter other(nullptr);
    other.SetPrinterName(kPm3300);  // the shared printer holds something else now

    TqvSetPrinter loaded(nullptr);
    ASSERT_TRUE(loaded.LoadFromFile(File("dot.qvp")));
    EXPECT_EQ(loaded.Name(), QStringLiteral("Default"));
    EXPECT_EQ(loaded.PrinterName(), kVp880);
    EXPECT_EQ(SelectedPrinter(), kVp880);
    EXPECT_EQ(LiveBlock(), image);
    EXPECT_EQ(loaded.DevData(), image);
    EXPECT_EQ(loaded.Orientation(), poLandscape);
    EXPECT_EQ(loaded.PaperNumber(), DMPAPER_B4);
    EXPECT_EQ(loaded.BinNumber(), DMBIN_MANUAL);
    EXPECT_EQ(loaded.Copies(), 3);
}

TEST_F(PersistenceTest, SettingsOfAMissingPrinterCarryOrientationPaperAndBin) {
    TqvSetPrinter saved(nullptr);
    SetUpDotMatrix(saved);
    ASSERT_TRUE(saved.SaveToFile(File("dot.qvp")));

    std::vector<PrinterDescription> withoutDotMatrix = DescribedPrinters();
    // The dot-matrix printer stands at position 1. With it gone, the name in the file matches
    // nothing and loading falls back to the default printer, kPm3300.
    withoutDotMatrix.erase(withoutDotMatrix.begin() + 1);
    test::UseDescribedPrinters(withoutDotMatrix);
    TqvSetPrinter loaded(nullptr);
    ASSERT_TRUE(loaded.LoadFromFile(File("dot.qvp")));
    EXPECT_EQ(loaded.PrinterName(), kPm3300);
    EXPECT_EQ(loaded.dsPrinterName(), kPm3300);
    EXPECT_EQ(loaded.Orientation(), poLandscape);
    EXPECT_EQ(loaded.PaperNumber(), DMPAPER_B4);
    EXPECT_EQ(loaded.BinNumber(), DMBIN_AUTO);  // the manual slot is not this printer's
    EXPECT_EQ(loaded.Copies(), 1);
    // The block is now the new printer's own: 220 public bytes and 358 private ones, not the 1044
    // bytes that were in the file. Copies fell to 1 because they are not carried across either.
    EXPECT_EQ(loaded.DevDataSize(), 220 + 358);
}

TEST_F(PersistenceTest, ImageThatDisagreesWithItsSizeFallsBackToDesignValue) {
    struct Case {
        const char* What;
        QString DevDataSize;
        QString Image;
    };
    // The dot-matrix block is 220 + 824 = 1044 bytes. The first image has 1000 bytes against 1044
    // declared. The second agrees with its declared 578, but the driver's block is 1044. The third
    // has the right length, but its size is given as text.
    const Case cases[] = {
        {"fewer bytes than declared", QStringLiteral("1044"), HexBlock(1000)},
        {"the driver's block has another size", QStringLiteral("578"), HexBlock(578)},
        {"size is not an integer", QStringLiteral("'big'"), HexBlock(1044)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // In DesignValue the 9 and the 7 are DMPAPER_A4 and DMBIN_AUTO. Landscape is not what this
        // printer starts with, so finding it below shows that the list was applied and not just
        // the driver's defaults.
        const QString text = QStringLiteral(
                                 "object Default: TqvSetPrinter\n"
                                 "  PrinterName = 'EPSON VP-880'\n"
                                 "  DevDataSize = %1\n"
                                 "  ADevData = {%2}\n"
                                 "  DesignValue = ('EPSON VP-880', 1, '', 9, 7, 0)\n"
                                 "end\n")
                                 .arg(c.DevDataSize, c.Image);
        TqvSetPrinter printer(nullptr);
        ComponentFromText(text, printer);
        EXPECT_EQ(SelectedPrinter(), kVp880);
        EXPECT_EQ(printer.Orientation(), poLandscape);
        EXPECT_EQ(printer.PaperNumber(), DMPAPER_A4);
        EXPECT_EQ(printer.BinNumber(), DMBIN_AUTO);
        // The size is taken anew from the live block, so neither the declared 578 nor the
        // unreadable 'big' survives the fallback.
        EXPECT_EQ(printer.DevDataSize(), 220 + 824);
        EXPECT_EQ(printer.DevData(), LiveBlock());
    }
}

TEST_F(PersistenceTest, WithoutPrintersAnImageIsHeldOnlyWhenItsSizeAgrees) {
    // With no printer there is no driver block to compare with, so the only test left for an image
    // is whether its length agrees with DevDataSize.
    test::UseDescribedPrinters({});
    const struct {
        const char* What;
        const char* Image;
        // The agreeing image ends in a zero byte, so its length is passed as 4. Built from the
        // literal alone, the array would stop after the three letters.
        QByteArray Held;
    } cases[] = {
        {"agrees", "45505300", QByteArray("EPS\0", 4)},
        {"fewer bytes", "455053", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TqvSetPrinter printer(nullptr);
        ComponentFromText(QStringLiteral("object Default: TqvSetPrinter\n"
                                         "  DevDataSize = 4\n"
                                         "  ADevData = {%1}\n"
                                         "end\n")
                              .arg(QLatin1String(c.Image)),
                          printer);
        EXPECT_EQ(printer.DevData(), c.Held);
        // Two hex digits make one byte: 8 digits give 4 and 6 give 3. In the second case the size
        // follows the bytes that were read, not the declared 4, although the image itself is
        // dropped.
        EXPECT_EQ(printer.DevDataSize(), qsizetype(std::strlen(c.Image) / 2));
    }
}

TEST_F(PersistenceTest, IncompleteDesignValueKeepsWhatWasRead) {
    TqvSetPrinter printer(nullptr);
    // The fourth item is text where a complete list has a number, so reading fails there. The 1
    // before it must not take effect on its own, which the orientation check below confirms.
    ComponentFromText(QStringLiteral("object Default: TqvSetPrinter\n"
                                     "  DevDataSize = 0\n"
                                     "  ADevData = {}\n"
                                     "  DesignValue = ('EPSON VP-880', 1, '', 'A4', 7, 0)\n"
                                     "end\n"),
                      printer);
    EXPECT_EQ(printer.PrinterName(), kVp880);      // read before the failure
    EXPECT_EQ(printer.dsPrinterName(), kVp880);    // set by the selection, not the list
    EXPECT_EQ(printer.Orientation(), poPortrait);  // never taken from an incomplete list
}

TEST_F(PersistenceTest, FilesNeedAPrinterAndAnExistingFile) {
    TqvSetPrinter printer(nullptr);
    EXPECT_FALSE(printer.LoadFromFile(File("missing.qvp")));

    QFile garbage(File("garbage.qvp"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The hex escape ends at the j, which is not a hex digit, so nine bytes are written. They are
    // no component stream, and loading must answer false and leave the selected printer alone.
    garbage.write("QVC1\x05junk");
    garbage.close();
    printer.SetPrinterName(kVp880);
    EXPECT_FALSE(printer.LoadFromFile(File("garbage.qvp")));
    EXPECT_EQ(printer.PrinterName(), kVp880);

    test::UseDescribedPrinters({});
    TqvSetPrinter none(nullptr);
    EXPECT_FALSE(none.SaveToFile(File("none.qvp")));
    // A refused save must not leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(File("none.qvp")));
    EXPECT_FALSE(none.LoadFromFile(File("garbage.qvp")));
}

TEST_F(PersistenceTest, SavingReplacesTheOldFileWhole) {
    const QString path = File("dot.qvp");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // If the save wrote over the old bytes without cutting the file, a tail of x would remain and
    // the comparison with the expected stream would fail.
    old.write(QByteArray(100000, 'x'));  // longer than the new stream
    old.close();
    // A reader that has the old file open keeps seeing it whole: it is replaced, never
    // rewritten in place.
    QFile reader(path);
    // The reader has to be open before the save: its handle then stays on the old file even after
    // the name has passed to the new one.
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    TqvSetPrinter printer(nullptr);
    SetUpDotMatrix(printer);
    ASSERT_TRUE(printer.SaveToFile(path));
    EXPECT_EQ(reader.readAll(), QByteArray(100000, 'x'));
    TMemoryStream expected;
    WriteComponent(expected, printer);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), expected.Bytes());
    // Hidden files are listed too, so a temporary file left by the save would show up here under
    // whatever name it had.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dot.qvp"});
}

TEST_F(PersistenceTest, AFileThatCannotBeCreatedRaisesAndLeavesNothing) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kVp880);
    // The first path lies in a directory that does not exist, the second is the directory itself.
    // Neither can become a file, and both must raise instead of answering false.
    for (const QString& path : {File("missing/dot.qvp"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(printer.SaveToFile(path), EFCreateError);
    }
    // AllEntries counts directories as well, so this also fails if the save created the "missing"
    // directory on its way.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A file that cannot be opened reads as empty, the same as one with no bytes. Callers must check
// the size before they take two equal results as proof that a file was kept.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(PersistenceTest, AFullDiskKeepsTheOldFileByteForByteAndRaises) {
    const QString path = File("dot.qvp");
    TqvSetPrinter printer(nullptr);
    SetUpDotMatrix(printer);
    ASSERT_TRUE(printer.SaveToFile(path));
    const QByteArray good = Contents(path);
    ASSERT_GT(good.size(), 1000);

    // A different paper makes the new stream differ from the old one. Saving equal bytes could
    // hide an overwrite from the comparison below.
    printer.SetPaperNumber(DMPAPER_A4);
    {
        // 512 is well under the 1000 bytes the good file was just shown to exceed, so the save
        // cannot finish. The braces end the limit's life before the files are examined.
        FileSizeLimit full(512);
        EXPECT_THROW(printer.SaveToFile(path), EWriteError);
    }
    EXPECT_EQ(Contents(path), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dot.qvp"});
}

TEST_F(PersistenceTest, ASaveRemovesWhatInterruptedSavesOfTheSameFileLeft) {
    const auto touch = [&](const char* name) {
        QFile file(File(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    };
    touch("dot.qvp.qvtmp-killed1");
    touch("dot.qvp.qvtmp-killed2");
    touch("other.qvp.qvtmp-killed");  // another file's
    touch("dot.qvp.qvtmp-running");   // a save still going on holds its file locked
    QFile running(File("dot.qvp.qvtmp-running"));
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));
    // The lock belongs to this open handle and lasts until the handle is closed, so `running` must
    // outlive the save. A save that opens the file again meets the lock even within the same
    // process.
    ASSERT_EQ(flock(running.handle(), LOCK_EX), 0);

    TqvSetPrinter printer(nullptr);
    SetUpDotMatrix(printer);
    ASSERT_TRUE(printer.SaveToFile(File("dot.qvp")));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{"dot.qvp", "dot.qvp.qvtmp-running", "other.qvp.qvtmp-killed"}));
}

TEST_F(PersistenceTest, ATruncatedFileKeepsWhatWasReadAndIsNotLoaded) {
    TqvSetPrinter saved(nullptr);
    SetUpDotMatrix(saved);
    TMemoryStream stream;
    WriteComponent(stream, saved);
    const QByteArray bytes = stream.Bytes();
    QFile cut(File("cut.qvp"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The cut keeps the stream up to "Desi". The image is written before DesignValue, so it is
    // complete in the file and only the last property is damaged.
    cut.write(bytes.left(bytes.indexOf("DesignValue") + 4));  // inside the last property's name
    cut.close();

    TqvSetPrinter loaded(nullptr);
    loaded.SetPrinterName(kPm3300);
    EXPECT_FALSE(loaded.LoadFromFile(File("cut.qvp")));
    // A failed load is not rolled back: the component now holds the dot-matrix image while the
    // shared printer is still kPm3300. Callers must go by the false result, not by the data.
    EXPECT_EQ(loaded.DevData(), saved.DevData());  // read before the cut
    EXPECT_EQ(loaded.DevDataSize(), 220 + 824);
    EXPECT_EQ(SelectedPrinter(), kPm3300);  // not loaded: nothing selected
    EXPECT_EQ(loaded.dsPrinterName(), kPm3300);
}

}  // namespace
}  // namespace qv::test
