# The window library asks for 3.3 for the desktop's gamepad API; in the browser that part comes
# from the browser's gamepad API instead, so any request is met.
set(PACKAGE_VERSION 3.2.1)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
