#include "viewer/module_loader.h"

#include <gtest/gtest.h>

#include "pdf/pdf_module.h"
#include "sound/chime_sound.h"

namespace kelvo {
namespace {

#ifndef _WIN32
// The libraries loaded at first use are found from the tests' folders too, and a missing library
// or entry comes back as null with a reason.
TEST(ModuleLoader, FindsTheEntriesOfTheBuiltLibrariesAndSaysWhyNot) {
    const struct {
        const char* module;
        const char* entry;
        bool found;
        const char* inWhy;
    } cases[] = {
        {kPdfModuleName, kPdfModuleEntry, true, ""},
        {kSoundModuleName, kSoundModuleEntry, true, ""},
        {kPdfModuleName, "kelvoNoSuchEntry", false, "kelvoNoSuchEntry"},
        {"kelvo-no-such-module", kPdfModuleEntry, false, "kelvo-no-such-module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.entry);
        QString why;
        const QFunctionPointer entry = resolveModuleEntry(c.module, c.entry, why);
        EXPECT_EQ(entry != nullptr, c.found);
        if (!c.found) {
            EXPECT_TRUE(why.contains(QString::fromUtf8(c.inWhy))) << why.toStdString();
        }
    }
}
#endif

}  // namespace
}  // namespace kelvo
