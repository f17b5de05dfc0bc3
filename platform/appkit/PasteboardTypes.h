#pragma once
// The names of the standard pasteboards and of the platform's data types.
// Each text is the constant's own name, so that a type written by one part of
// the program and read by another (or kept in a document) compares equal
// whichever way it was spelled. Other libraries' types (the engine's, the
// expressions') are plain names of their own and need nothing here.
#include "foundation/runtime/Export.h"

namespace ns {

// Pasteboards.
NS_EXPORT extern const char* const NSGeneralPboard;
NS_EXPORT extern const char* const NSDragPboard;
NS_EXPORT extern const char* const NSFindPboard;
NS_EXPORT extern const char* const NSFontPboard;
NS_EXPORT extern const char* const NSRulerPboard;

// Types.
NS_EXPORT extern const char* const NSStringPboardType;
NS_EXPORT extern const char* const NSRTFPboardType;
NS_EXPORT extern const char* const NSRTFDPboardType;
NS_EXPORT extern const char* const NSTIFFPboardType;
NS_EXPORT extern const char* const NSPDFPboardType;
NS_EXPORT extern const char* const NSPICTPboardType;
NS_EXPORT extern const char* const NSColorPboardType;
NS_EXPORT extern const char* const NSFilenamesPboardType;
NS_EXPORT extern const char* const NSURLPboardType;
NS_EXPORT extern const char* const NSFontPboardType;
NS_EXPORT extern const char* const NSRulerPboardType;
NS_EXPORT extern const char* const NSTabularTextPboardType;

} // namespace ns
