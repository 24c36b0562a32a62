#pragma once

// The outcome of a change to a printer's form list, as the backends answer it.

namespace qv {

enum class FormResult {
    Done,
    NoSuchPrinter,
    NotSupported,  // the printer keeps no form list
    NameTaken,     // a paper or form of that name exists
    NoSuchForm,
    BadForm,      // name or size out of range
    CannotWrite,  // the user's forms file could not be written
};

}  // namespace qv
