/* The yardstick of bench/run --windows: a plain C console program that writes what tolbrix writes
   for a good date, the same way (WriteFile on standard output). bench/run builds it with
   `x86_64-w64-mingw32-gcc -O2` alone, so that it pays for none of tolbrix.exe's own choices. */
#include <windows.h>

int main(void) {
  static const char text[] = "\r\nA cold Tuesday\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, sizeof text - 1, &written, NULL);
  return 0;
}
