// Registers the foundation's classes when the library loads, in a fixed order.
#include "foundation/archives/Archiver.h"
#include "foundation/values/Array.h"
#include "foundation/files/Bundle.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/archives/Coder.h"
#include "foundation/values/Data.h"
#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/decimal/DecimalNumberHandler.h"
#include "foundation/values/Dictionary.h"
#include "foundation/files/FileManager.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/NotificationQueue.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/values/Set.h"
#include "foundation/values/IndexSet.h"
#include "foundation/text/String.h"
#include "foundation/time/TimeZone.h"
#include "foundation/runloop/Timer.h"
#include "foundation/values/URL.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/values/Value.h"
#include "foundation/values/Formatter.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/NumberFormatter.h"

// The calls are plain statements that run from top to bottom, so the order of the lines is the
// order of registration. Moving a line changes when its class is registered relative to the
// others.
NS_REGISTER_CLASSES(nsfoundation) {
    using namespace ns;
    // Object goes first, ahead of every other class in the list; String, for one, is reached from
    // an Object by a dynamic cast in the formatter.
    registerClass<Object>();
    registerClass<String>();
    // Each mutable class comes directly after its plain counterpart, here and for Data, Array,
    // Dictionary, Set and IndexSet below. A new pair should keep that order.
    registerClass<MutableString>();
    registerClass<Number>();
    registerClass<Data>();
    registerClass<MutableData>();
    registerClass<Array>();
    registerClass<MutableArray>();
    registerClass<Dictionary>();
    registerClass<MutableDictionary>();
    registerClass<Set>();
    registerClass<MutableSet>();
    registerClass<IndexSet>();
    registerClass<MutableIndexSet>();
    registerClass<Null>();
    registerClass<Value>();
    registerClass<DecimalNumber>();
    registerClass<DecimalNumberHandler>();
    registerClass<Date>();
    registerClass<CalendarDate>();
    registerClass<TimeZone>();
    // Stands ahead of Coder and of the keyed archiver and unarchiver further down.
    registerClass<KeyedArchiveUID>();
    registerClass<Coder>();
    registerClass<FileManager>();
    registerClass<ProcessInfo>();
    registerClass<Bundle>();
    registerClass<UserDefaults>();
    registerClass<RunLoop>();
    registerClass<Timer>();
    registerClass<Notification>();
    registerClass<NotificationCenter>();
    registerClass<NotificationQueue>();
    registerClass<UndoManager>();
    // The four archiving classes come after Coder, the plain pair before the keyed pair.
    registerClass<Archiver>();
    registerClass<Unarchiver>();
    registerClass<KeyedArchiver>();
    registerClass<KeyedUnarchiver>();
    registerClass<URL>();
    // Formatter precedes the date and number formatters, and a further formatter class belongs
    // after it too.
    registerClass<Formatter>();
    registerClass<DateFormatter>();
    registerClass<NumberFormatter>();
}
