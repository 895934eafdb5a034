#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lv::office {

// Failure codes carried by AutomationError, as HRESULT values like the object model's own.
enum class ErrorCode : uint32_t {
    Failed = 0x80004005,               // E_FAIL: a call failed for a reason given in the text
    InvalidArgument = 0x80070057,      // E_INVALIDARG
    BadIndex = 0x8002000B,             // DISP_E_BADINDEX: a collection index out of range
    FileNotFound = 0x80070002,         // the file does not exist
    AccessDenied = 0x80070005,         // the file or folder cannot be read or written
    NotAPresentation = 0x80040201,     // the file is no presentation the office can read
    PasswordProtected = 0x80040202,    // the file is encrypted
    Damaged = 0x80040203,              // the file is a presentation but damaged
    CannotOpen = 0x80040204,           // the office could not open a file that reads fine
    OfficeNotStarted = 0x80080005,     // CO_E_SERVER_EXEC_FAILURE: the office could not start
    OfficeNotResponding = 0x8001011F,  // RPC_E_TIMEOUT: the office stopped answering and was ended
    OfficeCrashed = 0x800706BE,        // RPC_S_CALL_FAILED: the office ended during a call
    OfficeClosed = 0x800706BA,         // RPC_S_SERVER_UNAVAILABLE: called after Quit
};

// A failed automation call: the error code and a text a user can act on (it names the
// file concerned).
class AutomationError : public std::runtime_error {
public:
    AutomationError(ErrorCode code, const std::string& text);
    ErrorCode code() const { return code_; }
    uint32_t hresult() const { return static_cast<uint32_t>(code_); }

private:
    ErrorCode code_;
};

// "0x80070002": the code as eight hexadecimal digits.
std::string FormatErrorCode(uint32_t code);

}  // namespace lv::office
