#pragma once

// Readable QString values in the engine tests' failure messages.

#include <QString>

#include <ostream>

// Lets GoogleTest show QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
