#pragma once

// The exception classes the platform layer raises.

#include <QString>

#include <exception>
#include <string>

namespace qv {

// Root of every error the platform layer raises; carries a readable message.
class Exception : public std::exception {
  public:
    explicit Exception(QString message)
        : message_(std::move(message)), utf8_(message_.toStdString()) {}

    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    // Must stay declared before utf8_, whose initializer converts message_ once the argument has
    // been moved away.
    QString message_;
    std::string utf8_;
};

#define QV_DECLARE_EXCEPTION(Name, Base) \
    class Name : public Base {           \
      public:                            \
        using Base::Base;                \
    }

QV_DECLARE_EXCEPTION(EStreamError, Exception);
QV_DECLARE_EXCEPTION(EReadError, EStreamError);
QV_DECLARE_EXCEPTION(EWriteError, EStreamError);
QV_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
QV_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
QV_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
QV_DECLARE_EXCEPTION(EConvertError, Exception);
QV_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
QV_DECLARE_EXCEPTION(EPrinter, Exception);
// The user cancelled the print (a save dialog answered with Cancel): nothing was printed, and
// nothing is reported.
QV_DECLARE_EXCEPTION(EPrintCancelled, EPrinter);
QV_DECLARE_EXCEPTION(EListError, Exception);
QV_DECLARE_EXCEPTION(EInvalidCast, Exception);
// A call made in a state that does not allow it (printing while recording, a window off the
// GUI thread, no preview window to show).
QV_DECLARE_EXCEPTION(EInvalidOperation, Exception);
// An argument the call cannot use (a file-name pattern without its page number).
QV_DECLARE_EXCEPTION(EInvalidArgument, Exception);

#undef QV_DECLARE_EXCEPTION

}  // namespace qv
