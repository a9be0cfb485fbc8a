// The modem and port handler: one serial port through the port handler,
// and the AT command dialogue with a modem on it (commands out, response
// lines in, classified by a fixed table, with time-outs and an abort check
// the game supplies). Times are in hundredths of a second on the clock.
#pragma once
#include <cstdint>
#include <cstdio>

#include "net/serial_dev.h"

constexpr int COMM_TEXT_SIZE = 80;   // each text field, with its terminator
constexpr int COMM_LINE_LIMIT = 80;  // characters a response line collects

enum CommResponse : int {
    COMM_TIMED_OUT = -1,
    COMM_ABORTED = -7,
    COMM_OK = 1,
    COMM_CONNECT = 2,
    COMM_RING = 3,
    COMM_BUSY = 4,
    COMM_ERROR = 5,
    COMM_NO_CARRIER = 6,
    COMM_NO_DIAL_TONE = 7,
};

// Returns -7 to abandon the wait.
using CommAbortCheck = int (*)();

// The response code of one line: its table row, else 2 for a line that
// begins with "CONNECT", else 0 (no response).
int comm_classify_response(const char* line);

class CommHandler {
public:
    CommHandler();

    void ClearCallbacks();
    void ReadSerialDev(SerialDev* dev);
    // 0, or -1 when no name is given or the file cannot be opened.
    int ReadConfigFile(const char* file_name);
    // Reads one line (to CR, LF, CR LF or the end) into `buffer`
    // (COMM_TEXT_SIZE bytes): at most 79 characters are kept, the rest of
    // the line is skipped. The character that ended it, EOF at the end.
    int ReadLine(FILE* stream, char* buffer);

    uint32_t Init(uint32_t com);
    void Close();
    int ReadByte();
    int ReadBytes(uint8_t* buffer, int n);
    int WriteBytes(const uint8_t* data, int n);
    int QueueBytes(const uint8_t* data, int n);
    void Poll();
    int SetBaud(uint32_t baud);
    void RaiseDtr();
    void LowerDtr();
    void RaiseRts();
    void LowerRts();

    int SendCommand(const char* text);
    int WaitForResponse(uint32_t timeout);
    int InitModem();
    int Dial(const char* number);
    int AutoAnswer();
    int HangUp();

    void SetInitAbortCallback(CommAbortCheck f) { init_abort = f; }
    void SetDialAbortCallback(CommAbortCheck f) { dial_abort = f; }
    void SetHangUpAbortCallback(CommAbortCheck f) { hang_up_abort = f; }
    void SetAnswerAbortCallback(CommAbortCheck f) { answer_abort = f; }
    void SetSpareTimeout(uint32_t seconds) { spare_timeout = seconds * 100; }

    char response[COMM_TEXT_SIZE];
    uint32_t command_timeout;
    uint32_t connect_timeout;
    char initialise_command[COMM_TEXT_SIZE];
    char dial_prefix[COMM_TEXT_SIZE];
    char hang_up_command[COMM_TEXT_SIZE];
    char answer_command[COMM_TEXT_SIZE];
    uint32_t com_index;
    uint32_t spare_timeout;
    char last_command[COMM_TEXT_SIZE];
    uint8_t connected;
    CommAbortCheck init_abort;
    CommAbortCheck dial_abort;
    CommAbortCheck hang_up_abort;
    CommAbortCheck answer_abort;
    CommAbortCheck current_abort;

private:
    void Pause(uint32_t hundredths);
};
