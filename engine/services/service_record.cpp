/*
 * Turns a record's kind into the fixed lower-case word for it, or "?" for a value outside the
 * enumeration.
 */
#include "engine/services/service_record.h"

namespace engine {

const char* KindName(ServiceRecord::Kind kind) {
  switch (kind) {
    case ServiceRecord::Kind::Call: return "call";
    case ServiceRecord::Kind::Callback: return "callback";
    case ServiceRecord::Kind::Event: return "event";
    case ServiceRecord::Kind::Sent: return "sent";
    case ServiceRecord::Kind::Log: return "log";
  }
  return "?";
}

}  // namespace engine
