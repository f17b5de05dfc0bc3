/*
 * Defines the string constants for pasteboard names and data types that the header declares; the
 * two lists must match.
 */
#include "appkit/PasteboardTypes.h"

namespace ns {

NS_DEFINE_STRINGS(NSGeneralPboard, NSDragPboard, NSFindPboard, NSFontPboard, NSRulerPboard);

NS_DEFINE_STRINGS(NSStringPboardType, NSRTFPboardType, NSRTFDPboardType, NSTIFFPboardType, NSPDFPboardType,
                  NSPICTPboardType, NSColorPboardType, NSFilenamesPboardType, NSURLPboardType,
                  NSFontPboardType, NSRulerPboardType, NSTabularTextPboardType);

} // namespace ns
