"""Zips a folder so that the same files always give the same bytes.

    python3 scripts/zip_folder.py FOLDER OUT.zip EPOCH

Entries are the folder's files, and its empty folders (as "name/", so that unzipping makes
them), in sorted order of their paths (with "/" between folders), each dated EPOCH (seconds
since 1970, UTC; a zip cannot say a time before 1980), with one mode for files and one for
folders, and no extra fields: nothing of the machine, the folder or the time of the run is
kept."""
import os
import sys
import time
import zipfile

ZIP_EPOCH_MIN = 315532800  # 1980-01-01 00:00:00 UTC


def main(folder, out, epoch):
    date = time.gmtime(max(int(epoch), ZIP_EPOCH_MIN))[:6]
    names = []
    for root, folders, files in os.walk(folder):
        for name in files:
            names.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
        if not folders and not files and root != folder:
            names.append(os.path.relpath(root, folder).replace(os.sep, "/") + "/")
    with zipfile.ZipFile(out, "w") as archive:
        for name in sorted(names):
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 3
            if name.endswith("/"):
                # A folder: its Unix mode, and the MS-DOS folder flag Windows' Explorer reads.
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: zip_folder.py FOLDER OUT.zip EPOCH")
    main(*sys.argv[1:])
