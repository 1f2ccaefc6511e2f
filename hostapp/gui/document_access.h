// The host's document, however the host hands it out (a reference or a pointer).
#pragma once

#include "document/document.h"
#include "suites/host.h"

namespace rvhost {

namespace detail {
template <typename T> Document& derefDocument(T& document) {
    return document;
}
template <typename T> Document& derefDocument(T* document) {
    return *document;
}
} // namespace detail

inline Document& documentOf(Host& host) {
    return detail::derefDocument(host.document());
}

} // namespace rvhost
