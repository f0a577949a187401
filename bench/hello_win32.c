/* The yardstick of bench/run --windows: the cheapest Windows program that writes what tolbrix
   writes for a good date, the same way (WriteFile on standard output), built by the same
   compiler with the same flags. */
#include <windows.h>

int main(void) {
  static const char text[] = "\r\nA cold Tuesday\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, sizeof text - 1, &written, NULL);
  return 0;
}
