/*
 * Sorts failures into types, so that a catch clause can take one kind or a whole family. Those
 * under `CommsException` can carry the exception that caused them. The others derive straight from
 * standard classes, so a handler for `CommsException` does not see them.
 */
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace PcLink {

/// The root of the link's own failures. A socket's failure is a `std::system_error`.
class CommsException : public std::runtime_error {
public:
    // Both parameters have defaults, so a failure can be thrown with nothing, with a text, or with
    // a text and its cause.
    explicit CommsException(const std::string& message = {}, std::exception_ptr inner = {})
        : std::runtime_error(message), InnerException(std::move(inner))
    {
    }

    // The cause, or null when none was given. Test it before `std::rethrow_exception`, which must
    // not be handed null.
    std::exception_ptr InnerException;
};

// clang-format off
struct CheckSumException                 : CommsException { using CommsException::CommsException; };
struct CommsSetupShutdownException       : CommsException { using CommsException::CommsException; };
struct CommunicationException            : CommsException { using CommsException::CommsException; };
struct ConfirmationTimeoutException      : CommsException { using CommsException::CommsException; };
struct ConnectionSendTimeoutException    : CommsException { using CommsException::CommsException; };
struct ConnectionSetupException          : CommsException { using CommsException::CommsException; };
struct ConnectionShutdownException       : CommsException { using CommsException::CommsException; };
struct DuplicateConnectionException      : CommsException { using CommsException::CommsException; };
struct ExpectedReturnTimeoutException    : CommsException { using CommsException::CommsException; };
struct InvalidNetworkIdentifierException : CommsException { using CommsException::CommsException; };
struct PacketHandlerException            : CommsException { using CommsException::CommsException; };
struct SerialisationException            : CommsException { using CommsException::CommsException; };
struct UnexpectedPacketTypeException     : CommsException { using CommsException::CommsException; };

// Shares the base `std::invalid_argument` with `ArgumentException`, so a handler for that base
// takes both. Like the four below it, it has no default constructor: a text is required.
struct FormatException           : std::invalid_argument { using std::invalid_argument::invalid_argument; };
struct InvalidOperationException : std::logic_error      { using std::logic_error::logic_error; };
struct NotImplementedException   : std::logic_error      { using std::logic_error::logic_error; };
struct NotSupportedException     : std::logic_error      { using std::logic_error::logic_error; };
// Not a parent of the timeout types above: catching this misses `ConfirmationTimeoutException`,
// and catching `CommsException` misses this.
struct TimeoutException          : std::runtime_error    { using std::runtime_error::runtime_error; };
// clang-format on

class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string parameter = {})
        : std::invalid_argument(message), ParamName(std::move(parameter))
    {
    }

    // The name of the rejected argument, such as `ipAddressAndPort`, or empty. It is kept apart
    // from `what()`, which holds the message alone.
    std::string ParamName;
};

} // namespace PcLink
