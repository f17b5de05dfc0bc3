// Registers the foundation's classes when the library loads, in a fixed order.
#include "foundation/Archiver.h"
#include "foundation/Array.h"
#include "foundation/Bundle.h"
#include "foundation/CalendarDate.h"
#include "foundation/ClassBuilder.h"
#include "foundation/Coder.h"
#include "foundation/Data.h"
#include "foundation/Date.h"
#include "foundation/DecimalNumber.h"
#include "foundation/DecimalNumberHandler.h"
#include "foundation/Dictionary.h"
#include "foundation/FileManager.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/NotificationQueue.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/ProcessInfo.h"
#include "foundation/PropertyListSerialization.h"
#include "foundation/RunLoop.h"
#include "foundation/Set.h"
#include "foundation/String.h"
#include "foundation/TimeZone.h"
#include "foundation/Timer.h"
#include "foundation/URL.h"
#include "foundation/UndoManager.h"
#include "foundation/Unarchiver.h"
#include "foundation/UserDefaults.h"
#include "foundation/Value.h"

NS_REGISTER_CLASSES(nsfoundation) {
    using namespace ns;
    registerClass<Object>();
    registerClass<String>();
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
    registerClass<Null>();
    registerClass<Value>();
    registerClass<DecimalNumber>();
    registerClass<DecimalNumberHandler>();
    registerClass<Date>();
    registerClass<CalendarDate>();
    registerClass<TimeZone>();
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
    registerClass<Archiver>();
    registerClass<Unarchiver>();
    registerClass<KeyedArchiver>();
    registerClass<KeyedUnarchiver>();
    registerClass<URL>();
}
