#pragma once

#include <QFunctionPointer>
#include <QString>

namespace kelvo {

// The entry function of a library that the program loads at first use (the PDF writer, the
// chime's sound), so that the libraries behind it cost nothing at start-up. The library is looked
// for beside the program only (the build's top folder, or an install's libexec/kelvo), never in a
// folder that other users may write to; it stays loaded. Null, with why, when it cannot be loaded
// or lacks the entry.
QFunctionPointer resolveModuleEntry(const char* module, const char* entry, QString& why);

}  // namespace kelvo
