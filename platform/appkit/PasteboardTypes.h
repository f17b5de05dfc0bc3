#pragma once
// The names of the standard pasteboards and of the platform's data types.
// Each text is the constant's own name, so that a type written by one part of
// the program and read by another (or kept in a document) compares equal
// whichever way it was spelled. Other libraries' types (the engine's, the
// expressions') are plain names of their own and need nothing here.
#include "foundation/runtime/Export.h"

namespace ns {

// Pasteboards.
NS_EXPORT_STRINGS(NSGeneralPboard, NSDragPboard, NSFindPboard, NSFontPboard, NSRulerPboard);

// Types.
NS_EXPORT_STRINGS(NSStringPboardType, NSRTFPboardType, NSRTFDPboardType, NSTIFFPboardType, NSPDFPboardType,
                  NSPICTPboardType, NSColorPboardType, NSFilenamesPboardType, NSURLPboardType,
                  NSFontPboardType, NSRulerPboardType, NSTabularTextPboardType);

} // namespace ns
