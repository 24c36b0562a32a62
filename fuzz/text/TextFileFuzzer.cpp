// Loads arbitrary bytes as a text file into string lists (byte-order mark, UTF-8 or Shift_JIS),
// streams the same file line by line to the same lines, saves what loaded and loads it again,
// and keeps a sorted list of the lines searchable.

#include "fuzz/core/FuzzRequire.h"
#include "platform/core/Streams.h"
#include "platform/core/Strings.h"
#include "platform/core/TextFileReader_p.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

using namespace qv;

// A line never holds a line break, nor half of a surrogate pair.
void CheckLine(const QString& line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        REQUIRE(c != u'\r' && c != u'\n');
        if (c.isHighSurrogate()) {
            REQUIRE(i + 1 < line.size() && line[i + 1].isLowSurrogate());
            ++i;
        } else {
            REQUIRE(!c.isLowSurrogate());
        }
    }
}

// Files in a folder of their own that goes away with the process.
QString FuzzFile(const char* name) {
    static const QTemporaryDir dir;
    return dir.filePath(QLatin1String(name));
}

const QString& SavedFile() {
    static const QString path = FuzzFile("saved.txt");
    return path;
}

// The streamed lines, each put together from its pieces, are the lines of the whole load.
void CheckStreamed(const QByteArray& bytes, const TStringList& lines) {
    static const QString path = FuzzFile("input.txt");
    QFile file(path);
    REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    REQUIRE(file.write(bytes) == bytes.size());
    file.close();
    TTextFileReader reader(path);
    int index = 0;
    QString line;
    while (reader.NextLine(line)) {
        while (reader.MoreOfLine(line)) {
        }
        REQUIRE(index < lines.Count() && line == lines[index]);
        ++index;
    }
    REQUIRE(index == lines.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TMemoryStream in(bytes);
    TStringList lines;
    lines.LoadFromStream(in);
    REQUIRE(in.Position() == in.Size());
    for (int i = 0; i < lines.Count(); ++i) CheckLine(lines[i]);
    CheckStreamed(bytes, lines);

    // What was saved loads back line for line (a leading U+FEFF reads as the UTF-8 mark).
    lines.SaveToFile(SavedFile());
    TStringList reloaded;
    reloaded.LoadFromFile(SavedFile());
    const bool leadingMark = lines.Count() > 0 && lines[0].startsWith(QChar(0xFEFF));
    if (!leadingMark) {
        REQUIRE(reloaded.Count() == lines.Count());
        for (int i = 0; i < lines.Count(); ++i) REQUIRE(reloaded[i] == lines[i]);
    }

    // Sorted without duplicates: ordered, and every line is found where it stands.
    TStringList sorted;
    sorted.SetSorted(true);
    for (int i = 0; i < lines.Count() && i < 64; ++i) sorted.Add(lines[i]);
    for (int i = 0; i < sorted.Count(); ++i) {
        if (i > 0) REQUIRE(CompareText(sorted[i - 1], sorted[i]) < 0);
        int at = -1;
        REQUIRE(sorted.Find(sorted[i], at) && at == i);
    }
    return 0;
}
