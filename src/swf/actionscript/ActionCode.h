#pragma once

#include <cstdint>

namespace lv::swf::as {

// Action record codes as the SWF file format numbers them. Codes from 0x80 up carry a
// 16-bit payload length. Only codes a version 5 player runs are listed.
enum class ActionCode : uint8_t {
    NextFrame = 0x04,
    PreviousFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    ToggleQuality = 0x08,
    StopSounds = 0x09,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Not = 0x12,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    GetProperty = 0x22,
    SetProperty = 0x23,
    Trace = 0x26,
    RandomNumber = 0x30,
    GetTime = 0x34,
    Delete = 0x3A,
    Delete2 = 0x3B,
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    NewObject = 0x40,
    DefineLocal2 = 0x41,
    InitArray = 0x42,
    InitObject = 0x43,
    TypeOf = 0x44,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    PushDuplicate = 0x4C,
    StackSwap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    BitLShift = 0x63,
    BitRShift = 0x64,
    BitURShift = 0x65,
    GotoFrame = 0x81,
    GetURL = 0x83,
    StoreRegister = 0x87,
    GoToLabel = 0x8C,
    Push = 0x96,
    Jump = 0x99,
    GetURL2 = 0x9A,
    DefineFunction = 0x9B,
    If = 0x9D,
    GotoFrame2 = 0x9F,
};

// Value types inside an ActionPush record.
enum class PushType : uint8_t {
    String = 0,
    Float = 1,
    Null = 2,
    Undefined = 3,
    Register = 4,
    Boolean = 5,
    Double = 6,
    Integer = 7,
};

// ActionGetURL2 flags: the HTTP method in the low two bits, then where the answer goes.
enum GetURL2Flags : uint8_t {
    kSendVarsNone = 0x00,
    kSendVarsGet = 0x01,
    kSendVarsPost = 0x02,
    kLoadTargetSprite = 0x40,
    kLoadVariables = 0x80,
};

// ActionGotoFrame2 flags.
enum GotoFrame2Flags : uint8_t {
    kGotoAndStop = 0x00,
    kGotoAndPlay = 0x01,
};

}  // namespace lv::swf::as
