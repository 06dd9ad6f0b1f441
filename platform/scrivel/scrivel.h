/* Scrivel: the program's log. WriteLogA appends one line to a log file
   beside the executable: its path with ".log" in place of ".exe". */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* level 0 progress, 2 warning, 3 error; module may be empty; format and its
   values as printf. Variadic, so it is the C calling convention. */
void WriteLogA(int level, const char* module, const char* function, const char* format, ...);

#ifdef __cplusplus
}
#endif
