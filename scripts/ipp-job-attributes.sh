#!/bin/sh
# Print command of the driverless test printer: keeps the job's IPP attributes, as the printer
# received them, beside the kept document ("FILE.ipp", one NAME=VALUE line each).
env | grep '^IPP_' | sort >"$1.ipp"
