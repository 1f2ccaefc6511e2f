// Result codes of the host application interface and the exception that carries one.
#pragma once

#include <cstdint>
#include <exception>

namespace ai {

using Err = int32_t;

// Four characters read from the high byte down, as the host spells its codes.
constexpr Err fourCC(const char (&s)[5]) {
    return static_cast<Err>((static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
                            static_cast<uint32_t>(static_cast<uint8_t>(s[3])));
}

constexpr Err kNoErr = 0;
constexpr Err kUnhandledMsgErr = fourCC("!MSG"); // 0x214D5347: the message is not handled
constexpr Err kOutOfMemoryErr = fourCC("!MEM");  // 0x214D454D: the plug-in object was not made
constexpr Err kCantHappenErr = fourCC("CANT");   // 0x43414E54: an unexpected exception
constexpr Err kBadParameterErr = fourCC("PARM"); // an argument the call cannot use
constexpr Err kBadArtErr = fourCC("ART?");       // the art handle is stale or unknown
constexpr Err kBadHandleErr = fourCC("HDL?");    // any other stale or unknown handle
constexpr Err kNotFoundErr = fourCC("!FND");     // a name, key, tag or resource that does not exist
constexpr Err kWrongTypeErr = fourCC("TYP?");    // a stored value of another type
constexpr Err kLockedErr = fourCC("LOCK");       // the art or layer cannot be edited
constexpr Err kNoSuiteErr = fourCC("!SUI");      // a suite of that name and version is not offered
constexpr Err kIOErr = fourCC("!IO ");           // reading or writing a file failed

// The host error exception: operations may raise it instead of returning a code; the plug-in's
// router turns it back into the code. It never crosses PluginMain or a suite call.
class Error : public std::exception {
  public:
    explicit Error(Err code) : code_(code) {}
    Err code() const noexcept { return code_; }
    const char* what() const noexcept override { return "host error"; }

  private:
    Err code_;
};

// Raises a non-zero code as ai::Error.
inline void check(Err code) {
    if (code != kNoErr)
        throw Error(code);
}

} // namespace ai
