#include "appkit/PasteboardTypes.h"

namespace ns {

const char* const NSGeneralPboard = "NSGeneralPboard";
const char* const NSDragPboard = "NSDragPboard";
const char* const NSFindPboard = "NSFindPboard";
const char* const NSFontPboard = "NSFontPboard";
const char* const NSRulerPboard = "NSRulerPboard";

const char* const NSStringPboardType = "NSStringPboardType";
const char* const NSRTFPboardType = "NSRTFPboardType";
const char* const NSRTFDPboardType = "NSRTFDPboardType";
const char* const NSTIFFPboardType = "NSTIFFPboardType";
const char* const NSPDFPboardType = "NSPDFPboardType";
const char* const NSPICTPboardType = "NSPICTPboardType";
const char* const NSColorPboardType = "NSColorPboardType";
const char* const NSFilenamesPboardType = "NSFilenamesPboardType";
const char* const NSURLPboardType = "NSURLPboardType";
const char* const NSFontPboardType = "NSFontPboardType";
const char* const NSRulerPboardType = "NSRulerPboardType";
const char* const NSTabularTextPboardType = "NSTabularTextPboardType";

} // namespace ns
