"""One of python3-dbusmock's services on a private bus, furnished and extended for the tests.

usage: services.py BUS_ADDRESS TEMPLATE
It says "ready" on its standard output, and logs every call there. Lines on its standard input steer it:
  gone                  it leaves the bus, as a service does while it restarts, and says "gone"
  back                  it comes back, with everything as it was, and says "back"
  gone after joining    the next activation of a network leaves the bus for a moment (networkmanager)
  lose the next switch  the next switch of the radio is not carried out, and answered only after the caller's limit
  lose the next activation   so with the next activation of a network or the cable (networkmanager)
  lose the next discovery    so with the next StartDiscovery (bluez5)
  be slow to the next switch   it is carried out, but answered only after the caller's limit; so with the others
Each "lose" and "be slow" line is said back once it has been taken.
"""

import itertools
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from dbusmock import mockobject
from dbusmock.mockobject import objects
from gi.repository import GLib

NM = 'org.freedesktop.NetworkManager'
NM_PATH = '/org/freedesktop/NetworkManager'
ACTIVE = NM + '.Connection.Active'


class Presence:
    """The service's name on the bus, which it can give up and take again."""

    def __init__(self, bus, name):
        self.bus = bus
        self.name = name
        self.owner = dbus.service.BusName(name, bus)
        self.gone_after_joining = False
        self.stalling = {}

    def leave(self):
        self.bus.release_name(self.name)
        print('gone', flush=True)

    def come_back(self):
        self.bus.request_name(self.name)
        print('back', flush=True)

    def lapse(self, milliseconds):
        self.leave()
        GLib.timeout_add(milliseconds, self.come_back)

    def obey(self, line):
        if line == 'gone':
            self.leave()
        elif line == 'back':
            self.come_back()
        elif line == 'gone after joining':
            self.gone_after_joining = True
        elif line.startswith(('lose the next ', 'be slow to the next ')):
            self.stalling[line.split(' the next ')[1]] = line.startswith('lose')
            print(line, flush=True)

    def loses(self, call):
        """Once told to stall on that call, the service stalls past the caller's limit, and then says whether the call
        is to be lost rather than carried out."""
        if call not in self.stalling:
            return False
        lost = self.stalling.pop(call)
        time.sleep(6)
        return lost

    def lose_switches(self, radio, switch):
        """The radio's switch, a property, is set back and answered late when the next one is to be lost."""
        emit = radio.EmitSignal

        def emit_unless_lost(interface, name, signature, args):
            standard = interface == dbus.PROPERTIES_IFACE and name == 'PropertiesChanged'
            if standard and switch in args[1] and self.loses('switch'):
                radio.props[args[0]][switch] = not args[1][switch]
                return
            emit(interface, name, signature, args)

        radio.EmitSignal = emit_unless_lost


presence = None


def networkmanager(mock):
    """The stock mock joins at once with any key, and has no addresses, scan stamp or Disconnect."""
    manager = objects[NM_PATH]
    numbers = itertools.count()

    def store(settings):
        path = f'{NM_PATH}/Settings/{next(numbers)}'
        mock.AddObject(path, NM + '.Settings.Connection', {'Unsaved': False}, [
            ('GetSettings', '', 'a{sa{sv}}', 'ret = self.settings'),
            ('Update', 'a{sa{sv}}', '', 'self.settings = args[0]'),
            ('Delete', '', '', 'self.RemoveObject(self.path)')])
        objects[path].settings = settings
        return path

    def disconnect(device):
        mock.RemoveActiveConnection(device, objects[device].Get(NM + '.Device', 'ActiveConnection'))

    def activate(_, profile, device, point):
        if presence.loses('activation'):
            raise dbus.exceptions.DBusException('lost', name=NM + '.Failed')
        disconnect(device)
        number = str(next(numbers))
        settings = objects[profile].settings
        settings['connection'].setdefault('uuid', number)
        active = mock.AddActiveConnection([device], profile, point, number, 1)
        fixed = settings.get('ipv4', {}).get('address-data')
        leased = [{'address': '10.0.0.7' if device == wifi else '192.168.1.9'}]
        config = f'{NM_PATH}/IP4Config/{number}'
        mock.AddObject(config, NM + '.IP4Config', {'AddressData': dbus.Array(fixed or leased, 'a{sv}')}, [])
        objects[active].AddProperty(ACTIVE, 'Ip4Config', dbus.ObjectPath(config))
        if device == wifi:
            config = f'{NM_PATH}/IP6Config/{number}'
            mock.AddObject(config, NM + '.IP6Config', {'AddressData': dbus.Array([{'address': 'fd00::7'}], 'a{sv}')}, [])
            objects[active].AddProperty(ACTIVE, 'Ip6Config', dbus.ObjectPath(config))
        objects[active].Set(ACTIVE, 'Default', device == wifi)

        def settle():
            if settings.get('802-11-wireless-security', {}).get('psk', 'eddycurrent') == 'eddycurrent':
                objects[active].Set(ACTIVE, 'State', dbus.UInt32(2))
            else:
                objects[device].EmitSignal(NM + '.Device', 'StateChanged', 'uuu', [120, 60, 7])
                disconnect(device)

        GLib.timeout_add(20, settle)
        if presence.gone_after_joining:
            presence.gone_after_joining = False
            presence.lapse(300)
        return dbus.ObjectPath(active)

    def add_and_activate(_, settings, device, point):
        profile = store(settings)
        return dbus.ObjectPath(profile), activate(None, profile, device, point)

    def scan():
        mock.AddAccessPoint(wifi, 'late', 'Quality Office', '00:00:00:00:00:09', 2, 5180, 54, 20, 0x208)
        objects[wifi].Set(NM + '.Device.Wireless', 'LastScan', dbus.Int64(2))

    manager.activate_connection = activate
    manager.add_and_activate_connection = add_and_activate
    presence.lose_switches(manager, 'WirelessEnabled')
    wifi = mock.AddWiFiDevice('wifi', 'wlan0', 30)
    objects[wifi].AddProperty(NM + '.Device.Wireless', 'LastScan', dbus.Int64(1))
    objects[wifi].scan_soon = lambda: GLib.timeout_add(20, scan)
    objects[wifi].leave = lambda: disconnect(wifi)
    objects[wifi].AddMethod(NM + '.Device.Wireless', 'RequestScan', 'a{sv}', '', 'self.scan_soon()')
    objects[wifi].AddMethod(NM + '.Device', 'Disconnect', '', '', 'self.leave()')
    points = [('Visitors', 50, 0), ('Hangar 3', 40, 0x108), ('Hangar 3', 90, 0x108), ('', 70, 0)]
    for n, (ssid, strength, security) in enumerate(points):
        mock.AddAccessPoint(wifi, f'ap{n}', ssid, f'00:00:00:00:00:0{n}', 2, 2437, 54, strength, security)
    cable = mock.AddEthernetDevice('cable', 'eth0', 30)
    activate(None, store({'connection': {'id': 'Cable', 'type': '802-3-ethernet'}, 'ipv4': {'method': 'auto'}}),
             cable, '/')


def bluez5(mock):
    """The stock mock does not keep Connected, needs a discovery filter, and accepts every pairing."""
    device = 'org.bluez.Device1'
    adapter = objects[mock.AddAdapter('hci0', 'unit')]
    adapter.AddProperty('org.bluez.Adapter1', 'DiscoveryFilter', '')
    adapter.start_discovery = lambda: presence.loses('discovery') or adapter.Set('org.bluez.Adapter1', 'Discovering', True)
    adapter.AddMethod('org.bluez.Adapter1', 'StartDiscovery', '', '', 'self.start_discovery()')
    presence.lose_switches(adapter, 'Powered')
    for n, (name, device_class) in enumerate([('Headset', 0x240404), ('Speaker', 0x240414), ('Keyboard', 0x540)]):
        found = objects[mock.AddDevice('hci0', f'00:00:00:00:00:0{n}', name)]
        found.Set(device, 'Class', dbus.UInt32(device_class))
        found.AddMethod(device, 'Connect', '', '', f'self.Set("{device}", "Connected", True)')
        refuse = 'raise dbus.exceptions.DBusException("no", name="org.bluez.Error.AuthenticationFailed")'
        found.AddMethod(device, 'Pair', '', '', refuse if name == 'Speaker' else f'self.Set("{device}", "Paired", True)')


def logind(mock):
    """The stock mock announces nothing. This one sleeps and wakes in place of a restart."""
    announce = 'self.EmitSignal("", "PrepareFor%s", "b", [%s]);'
    mock.AddMethod('', 'PowerOff', 'b', '', announce % ('Shutdown', True))
    mock.AddMethod('', 'Reboot', 'b', '', announce % ('Sleep', True) + announce % ('Sleep', False))


def timedated(mock):
    mock.Set('org.freedesktop.timedate1', 'Timezone', 'Europe/Paris')


def listen_to_stdin():
    def read(source, _):
        line = source.readline()
        if not line:
            return False
        presence.obey(line.strip())
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, read)


def main(address, name):
    global presence
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    template = mockobject.load_module(name)
    presence = Presence(dbus.bus.BusConnection(address), template.BUS_NAME)
    bus_name = presence.owner
    interface = getattr(template, 'MAIN_IFACE', mockobject.OBJECT_MANAGER_IFACE)
    mock = mockobject.DBusMockObject(bus_name, template.MAIN_OBJ, interface, {}, None,
                                     getattr(template, 'IS_OBJECT_MANAGER', False))
    objects[template.MAIN_OBJ] = mock
    mock.AddTemplate(name, {})
    globals()[name](mock)
    listen_to_stdin()
    GLib.timeout_add(60, lambda: print('ready', flush=True))
    GLib.MainLoop().run()


main(*sys.argv[1:])
