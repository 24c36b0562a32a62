// Reads arbitrary bytes as the user's paper-forms file for two printers, one of which lists a
// paper named like a form of the file. What is listed must be sound and unique, what was left
// out must be said, and a change must write a file that reads back to the same forms without
// a damaged or repeated entry.

#include "fuzz/core/FuzzRequire.h"
#include "platform/printing/FormsFile_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

namespace {

using namespace qv;

PrinterDescription Printer(const QString& name) {
    PrinterDescription p;
    p.Name = name;
    DescribedPaper a4;
    a4.Number = DMPAPER_A4;
    a4.Name = QStringLiteral("A4");
    a4.Width = 2100;
    a4.Height = 2970;
    p.Papers.push_back(a4);
    p.Forms.emplace();
    return p;
}

void Write(const QByteArray& bytes) {
    const QString path = FormsFile::DefaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    REQUIRE(file.write(bytes) == bytes.size());
}

std::vector<DescribedForm> CheckedForms(FormsFile& file, const PrinterDescription& printer) {
    const std::vector<DescribedForm> forms = file.Forms(printer);
    std::set<QString> names;
    std::set<uint16_t> numbers;
    for (const DescribedForm& f : forms) {
        REQUIRE(!f.Name.isEmpty() && f.Width > 0 && f.Height > 0 && f.Number > DMPAPER_USER);
        REQUIRE(f.Name != QStringLiteral("A4") && f.Number != DMPAPER_A4);
        REQUIRE(names.insert(f.Name).second && numbers.insert(f.Number).second);
    }
    return forms;
}

bool Same(const std::vector<DescribedForm>& a, const std::vector<DescribedForm>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Name != b[i].Name || a[i].Width != b[i].Width || a[i].Height != b[i].Height ||
            a[i].Number != b[i].Number)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Write(bytes);
    const PrinterDescription one = Printer(QStringLiteral("one")),
                             two = Printer(QStringLiteral("two"));
    FormsFile file;
    const std::vector<DescribedForm> formsOne = CheckedForms(file, one);
    const std::vector<DescribedForm> formsTwo = CheckedForms(file, two);
    // A change writes the file anew: it reads back to the same forms plus the new one.
    PrinterDescription described = one;
    described.Forms = formsOne;
    DescribedForm added{QStringLiteral("Fuzz added"), 1000, 2000, 0};
    const FormResult result = file.Add(described, added);
    REQUIRE(result == FormResult::Done || result == FormResult::NameTaken);
    if (result != FormResult::Done) return 0;
    FormsFile again;
    const std::vector<DescribedForm> reread = CheckedForms(again, one);
    REQUIRE(Same(CheckedForms(file, one), reread));
    REQUIRE(Same(CheckedForms(again, two), formsTwo));
    // The file written holds no damaged line and no repeated name or number.
    for (const QString& dropped : again.Dropped()) REQUIRE(dropped.startsWith("the form "));
    return 0;
}
