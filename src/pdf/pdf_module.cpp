/*
 * Exports the unmangled entry that hands the loader both writer functions.
 */
#include "pdf/pdf_module.h"

extern "C" __attribute__((visibility("default"))) kelvo::PdfModule kelvoPdfModule() {
    return {&kelvo::writeBoxScorePdf, &kelvo::writeScoreCard};
}
