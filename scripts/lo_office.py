"""A private headless LibreOffice driven through Python UNO, for the project's scripts.

Run the scripts with Debian's /usr/bin/python3, which has the uno module.
"""

import os
import shutil
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

SOFFICE = "/usr/lib/libreoffice/program/soffice"


def props(**values):
    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        result.append(p)
    return tuple(result)


def file_url(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


class Office:
    """A private headless LibreOffice: own profile, own pipe, ended on close()."""

    def __init__(self, name="lvoffice"):
        self.profile = tempfile.mkdtemp(prefix=name + "-")
        pipe = "%s%d" % (name, os.getpid())
        self.process = subprocess.Popen(
            [SOFFICE, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "--nolockcheck", "-env:UserInstallation=" + file_url(self.profile),
             "--accept=pipe,name=%s;urp;" % pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + 60
        while True:
            try:
                self.context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                if time.time() > deadline or self.process.poll() not in (None, 81):
                    self.close()
                    raise RuntimeError("LibreOffice did not start")
                time.sleep(0.05)
        self.smgr = self.context.ServiceManager
        self.desktop = self.smgr.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                           self.context)

    def save_links_absolute(self):
        """Documents saved from now on link to files by absolute URL, so a deck that links
        to a file outside its folder (the office's gallery sounds) finds it wherever the
        deck itself is moved."""
        provider = self.create("com.sun.star.configuration.ConfigurationProvider")
        access = provider.createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationUpdateAccess",
            props(nodepath="/org.openoffice.Office.Common/Save/URL"))
        access.setPropertyValue("FileSystem", False)
        access.commitChanges()

    def create(self, name):
        return self.smgr.createInstanceWithContext(name, self.context)

    def new_presentation(self):
        return self.desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0,
                                                 props(Hidden=True))

    def load(self, path):
        doc = self.desktop.loadComponentFromURL(file_url(path), "_blank", 0,
                                                props(Hidden=True, ReadOnly=True))
        if doc is None:
            raise RuntimeError("LibreOffice could not load " + path)
        return doc

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except Exception:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
